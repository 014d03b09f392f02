#!/usr/bin/env python3
"""Fails when a game or engine folder includes a header of a folder above it.

The game folders are layers, lowest first (the same order as cmake/FistfulGame.cmake). A file in
game/<folder>/ may include headers of its own folder and of the folders below it; game/*.h|cpp at the
top may include any of them. The engine folders are ordered the same way (FISTFUL_LIBRARY_DIRS in the
top CMakeLists.txt): engine/<folder>/ includes its own folder and the engine folders before it, and
nothing of util/, kit/, game/, tools/ or app/. Run with the repository root as the argument (default: this script's
parent's parent). Prints one line per offending include and exits 1 when there is any.
"""

import pathlib
import re
import sys

LAYERS = ["core", "progression", "player", "enemies", "gimmicks", "levelscripts", "flow", "screens"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^/"]+)/')
ENGINE_LAYERS = ["core", "assets", "physics", "render", "ui", "anim", "tween", "audio", "services", "platform"]
ENGINE_INCLUDE = re.compile(r'^\s*#\s*include\s*"(engine|util|kit|game|tools|app)/(?:([^/"]+)/)?')


def layer_of(folder):
    return LAYERS.index(folder) if folder in LAYERS else None


def check(root):
    game = root / "game"
    problems = []
    for path in sorted(game.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        parts = path.relative_to(game).parts
        if len(parts) == 1:
            continue  # the registration list at the top sees every folder
        own = layer_of(parts[0])
        if own is None:
            problems.append(f"{path.relative_to(root)}: game/{parts[0]} is not a known layer ({', '.join(LAYERS)})")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = layer_of(m.group(1))
            if target is None or target > own:
                problems.append(f"{path.relative_to(root)}:{number}: game/{parts[0]} includes "
                                f"game/{m.group(1)}, which is not below it")
    return problems + check_engine(root)


def check_engine(root):
    engine = root / "engine"
    problems = []
    for path in sorted(engine.rglob("*")) if engine.is_dir() else []:
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        parts = path.relative_to(engine).parts
        own = ENGINE_LAYERS.index(parts[0]) if len(parts) > 1 and parts[0] in ENGINE_LAYERS else None
        if own is None:
            problems.append(f"{path.relative_to(root)}: not in a known engine folder ({', '.join(ENGINE_LAYERS)}); "
                            "add the folder to ENGINE_LAYERS here and to FISTFUL_LIBRARY_DIRS in its place")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = ENGINE_INCLUDE.match(line)
            if not m:
                continue
            if m.group(1) != "engine":
                problems.append(f"{path.relative_to(root)}:{number}: engine/{parts[0]} includes {m.group(1)}/, "
                                "which is built on the engine; move the shared piece down into engine/")
            elif m.group(2) not in ENGINE_LAYERS or ENGINE_LAYERS.index(m.group(2)) > own:
                problems.append(f"{path.relative_to(root)}:{number}: engine/{parts[0]} includes "
                                f"engine/{m.group(2)}, which is not before it in {' -> '.join(ENGINE_LAYERS)}")
    return problems


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer order, lowest first: game/ {' -> '.join(LAYERS)}; "
              f"engine/ {' -> '.join(ENGINE_LAYERS)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
