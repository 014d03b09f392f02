"""Levels of level scripts for physics-step movement, forces, hinges and whack-a-mole games.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. A topic may also define
generate_assets(write_json, out, material) for the meshes, materials and templates its levels need, and
write_extras(write_json) for templates written after the levels.
"""

LEVELS = []
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
