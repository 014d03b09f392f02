#!/usr/bin/python3
"""The level report's verdict on hand-made runs: each failing rule on a run that has exactly its fault, the
exceptions (time-limit levels may win by waiting), and what counts as a mechanic's kill."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import level_report  # noqa: E402


def kill(t, cause="hand", by="", mechanic=False):
    return {"t": t, "cause": cause, "by": by, "mechanic": mechanic}


def line(kills, outcome="completed", seconds=None, rule="eliminate", lost=None, mechanics=None, level="L"):
    return {"level": level, "outcome": outcome, "rule": rule, "killList": kills,
            "seconds": seconds if seconds is not None else max([k["t"] for k in kills], default=0) + 0.1,
            "lost": lost or {"alive": 0, "dead": 0, "objects": 0}, "mechanics": mechanics or {}}


def run(l, seed=1, problem=None):
    return {"table": "T", "level": "L", "seed": seed, "exit": 0, "problem": problem, "line": l}


IDLE_WAITS = {"exit": 3, "problem": None, "line": line([], outcome="unfinished", seconds=15)}


class Verdict(unittest.TestCase):
    CASES = [
        # name, bot runs, idle run, expected reason fragment (None: the row passes)
        ("clean", [line([kill(1), kill(2.5)])], IDLE_WAITS, None),
        ("self-clearing", [line([kill(1)])], {"exit": 0, "problem": None, "line": line([kill(1.0)])},
         "clears itself without input in 1.1 s"),
        ("time-limit level won by waiting", [line([kill(1)], rule="time")],
         {"exit": 0, "problem": None, "line": line([], seconds=11, rule="time")}, None),
        ("living enemy lost", [line([kill(1), kill(2, "fall")], lost={"alive": 1, "dead": 0, "objects": 0})],
         IDLE_WAITS, "living enemy lost off the world"),
        ("long gap between kills", [line([kill(1), kill(9.5)])], IDLE_WAITS, "no kill for 8.5 s"),
        ("long wait for the first kill", [line([kill(8.2)])], IDLE_WAITS, "no kill for 8.2 s"),
        ("stuck after the last kill", [line([kill(1)], outcome="unfinished", seconds=60)], IDLE_WAITS,
         "no kill for 59.0 s"),
        ("bot fails one seed", [line([kill(1)]), line([kill(1)], outcome="failed", seconds=3)], IDLE_WAITS,
         "bot does not clear (seed 1 failed)"),
        ("does not load", [line([kill(1)], level="Other")], IDLE_WAITS, "does not load"),
        ("crashes", [None], IDLE_WAITS, "crashed (signal 11"),
    ]

    def test_cases(self):
        for name, lines, idle, reason in self.CASES:
            with self.subTest(name):
                runs = [run(l or {}, seed=i) for i, l in enumerate(lines)]
                for r in runs:
                    code = 0 if r["line"] else -11
                    r["problem"] = level_report.load_problem("L", code, [r["line"]] if r["line"] else [], "")
                row = level_report.judge("T", "L", runs, idle)
                if reason is None:
                    self.assertEqual(row["verdict"], "ok", row["reasons"])
                else:
                    self.assertEqual(row["verdict"], "FAIL")
                    self.assertTrue(any(reason in x for x in row["reasons"]), row["reasons"])

    def test_a_level_that_did_not_load_lends_no_figures(self):
        row = level_report.judge("T", "L", [run(line([kill(1, "trap", "DeathTrigger", True)], level="Other"),
                                                problem="played 'Other' instead")], IDLE_WAITS)
        self.assertEqual(row["seeds"], 0)
        self.assertEqual(sum(row["causes"].values()), 0)


class MechanicKills(unittest.TestCase):
    def test_which_kills_are_a_mechanics(self):
        cases = [(kill(1, "trap", "DeathTrigger", True), True), (kill(1, "explosion", "Explosion", True), True),
                 (kill(1, "script"), True), (kill(1, "gimmick", "BlackHoleRange", True), True),
                 (kill(1, "prop", "ThrowableObject"), False), (kill(1, "prop", "ForceField", True), True),
                 (kill(1, "hand"), False), (kill(1, "enemy", "Enemy"), False), (kill(1, "impact"), False),
                 (kill(1, "fall"), False)]
        for k, expected in cases:
            with self.subTest(k["cause"] + ":" + k["by"]):
                self.assertEqual(bool(level_report.mechanic_kill(k)), expected)

    def test_acted_letters_merge_over_seeds_and_idle_types_are_listed(self):
        a = line([kill(1)], mechanics={"Fan": {"count": 1, "acted": "M"}, "Spikes": {"count": 2, "acted": ""}})
        b = line([kill(1)], mechanics={"Fan": {"count": 1, "acted": "TM"}, "Spikes": {"count": 2, "acted": ""}})
        row = level_report.judge("T", "L", [run(a, 1), run(b, 2)], IDLE_WAITS)
        self.assertEqual(row["acted"], {"Fan": "MT"})
        self.assertEqual(row["idle_types"], ["Spikes"])


if __name__ == "__main__":
    unittest.main()
