"""Levels of level scripts for contacts, triggers, events, spawns and effects.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels.
"""

LEVELS = []
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
