#!/usr/bin/env python3
"""Runs the include-order check on small trees with known faults."""

import importlib.util
import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_game_includes.py"
loader_spec = importlib.util.spec_from_file_location("check_game_includes", SCRIPT)
checker = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(checker)


class CheckGameIncludesTest(unittest.TestCase):
    def problems(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in files.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return checker.check(root)

    def test_cases(self):
        cases = [
            # (files, number of problems)
            ({"game/flow/A.cpp": '#include "game/core/B.h"\n#include "game/flow/C.h"\n'}, 0),
            ({"game/core/A.h": '#include "game/flow/Level.h"\n'}, 1),
            ({"game/player/A.cpp": '  #  include "game/enemies/Enemy.h"\n'}, 1),
            ({"game/levelscripts/motion/A.cpp": '#include "game/gimmicks/G.h"\n#include "game/screens/S.h"\n'}, 1),
            ({"game/GameTypes.cpp": '#include "game/screens/S.h"\n'}, 0),
            ({"game/extras/A.h": "\n"}, 1),
            ({"game/enemies/A.h": '#include "game/nowhere/X.h"\n'}, 1),
            ({"game/enemies/A.h": '// #include "game/flow/Level.h" is what we avoid\n'}, 0),
            ({"engine/render/A.cpp": '#include "engine/core/B.h"\n#include "engine/render/C.h"\n'}, 0),
            ({"engine/core/A.h": '#include "engine/physics/RigidBody.h"\n'}, 1),
            ({"engine/physics/A.cpp": '#include "kit/Kit.h"\n#include "game/core/G.h"\n'}, 2),
            ({"engine/extras/A.h": "\n"}, 1),
            ({"engine/A.h": "\n"}, 1),
        ]
        for files, expected in cases:
            with self.subTest(files=files):
                self.assertEqual(len(self.problems(files)), expected, self.problems(files))

    def test_problem_names_the_file_and_line(self):
        (problem,) = self.problems({"game/enemies/Enemy.cpp": '\n#include "game/flow/Level.h"\n'})
        self.assertIn("game/enemies/Enemy.cpp:2", problem)
        self.assertIn("game/flow", problem)


if __name__ == "__main__":
    sys.exit(unittest.main())
