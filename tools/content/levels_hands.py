"""Levels of hand showcase and scene-capture levels.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels.
"""

LEVELS = []
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)


def generate(write_json):
    for name, template in LEVELS:
        write_json(f"Levels/{name}.json", template)
    return [name for name, _ in LEVELS]
