#!/usr/bin/python3
"""The A/B report on hand-made players whose every figure is known, and each data-quality check on a
player that has exactly its fault."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import report  # noqa: E402

KEY = b"testkey1"
T0 = 1_800_000_000_000_000  # microseconds since 1970


def ev(name, t, session, **params):
    line = {"kind": "event", "time": T0 + int(t * 1e6), "session": session, "name": name}
    if params:
        line["params"] = params
    return line


def group(test_index, value, session, t=0):
    return {"kind": "user_property", "time": T0 + int(t * 1e6), "session": session,
            "key": f"test_group_{test_index}", "value": value}


def level(session, t, play, end=True):
    """A level start at play time `play`, ended 10 s later (or failed 5 s later)."""
    lines = [ev("level_start", t, session, total_play_time=play)]
    if end:
        lines.append(ev("level_end", t + 10, session, level_time=10.0, avg_frame_time=0.016,
                        total_play_time=play + 10))
    else:
        lines.append(ev("vq_level_fail", t + 5, session, level_time=5.0, avg_frame_time=0.016,
                        total_play_time=play + 5))
    return lines


def session_start(session, t):
    return [group(0, "LevelTable_" + ("TableB" if session >= 100 else "TableA"), session, t),
            ev("vq_session_start", t, session, version="0.1.0")]


def encode_progress(record, salt=b"\x01\x02\x03\x04"):
    file_key = bytes(k ^ salt[i % 4] for i, k in enumerate(KEY))
    text = json.dumps(record).encode()
    return salt + bytes(b ^ file_key[i % len(file_key)] for i, b in enumerate(text))


def write_player(root, name, lines, progress=None, raw_extra=()):
    folder = os.path.join(root, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "analytics.jsonl"), "w") as f:
        for l in lines:
            f.write(json.dumps(l) + "\n")
        for raw in raw_extra:
            f.write(raw + "\n")
    if progress is not None:
        with open(os.path.join(folder, "user_data.txt"), "wb") as f:
            f.write(encode_progress(progress))


class FiguresTest(unittest.TestCase):
    """Group TableA: a1 (two sessions, a fail it retried, an interstitial, one hand unlocked) and a2 (one
    failed level, then quits; a rewarded ad). Group TableB: b1 (one session of four levels)."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        a1 = (session_start(1, 0) + level(1, 1, 0) + level(1, 12, 10, end=False) + level(1, 20, 15) +
              [ev("vq_revenue", 31, 1, placement="interstitial", revenue=0.01)] +
              session_start(2, 100) + level(2, 101, 25))
        write_player(root, "a1", a1, progress={"level": 3, "handNames": ["HandPunch", "HandCat"]})
        a2 = (session_start(3, 0) + level(3, 1, 0, end=False) +
              [ev("vq_revenue", 7, 3, placement="rewarded", revenue=0.02)])
        write_player(root, "a2", a2, progress={"level": 0, "handNames": ["HandPunch"]})
        b1 = session_start(100, 0) + sum((level(100, 1 + 11 * i, 10 * i) for i in range(4)), [])
        write_player(root, "b1", b1)
        cls.players = report.load([root], KEY)
        cls.rows, cls.tests = report.analyse(cls.players)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_players_figures(self):
        cases = [  # player, figure, expected
            ("a1", "levels_completed", 3), ("a1", "sessions", 2), ("a1", "levels_per_session", 1.5),
            ("a1", "session_seconds", 17.5), ("a1", "fail_rate", 0.25), ("a1", "retry_rate", 1.0),
            ("a1", "interstitials_per_level", 0.25), ("a1", "rewarded_per_level", 0.0),
            ("a1", "revenue", 0.01), ("a1", "hands_unlocked", 1),
            ("a2", "levels_completed", 0), ("a2", "fail_rate", 1.0), ("a2", "retry_rate", 0.0),
            ("a2", "rewarded_per_level", 1.0), ("a2", "revenue", 0.02), ("a2", "hands_unlocked", 0),
            ("a2", "session_seconds", 5.0),
            ("b1", "levels_completed", 4), ("b1", "levels_per_session", 4.0), ("b1", "session_seconds", 40.0),
            ("b1", "fail_rate", 0.0), ("b1", "retry_rate", None), ("b1", "hands_unlocked", None),
        ]
        for player, key, want in cases:
            with self.subTest(player=player, figure=key):
                got = self.rows[player][key]
                if want is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got, want)

    def test_groups_funnel_and_flags(self):
        (table,) = self.tests
        self.assertEqual(table["test"], "LevelTable")
        a, b = table["groups"]
        self.assertEqual((a["name"], a["players"], b["name"], b["players"]), ("TableA", 2, "TableB", 1))
        self.assertEqual(a["funnel"], [1.0, 0.5, 0.5, 0.5, 0.0])
        self.assertEqual(b["funnel"], [1.0, 1.0, 1.0, 1.0, 1.0])
        self.assertAlmostEqual(report.mean(a["values"]["revenue"]), 0.015)
        # Three players say nothing, whatever the numbers.
        self.assertEqual(report.verdict(b["diffs"]["levels_completed"]), "too few players to say")
        self.assertEqual(report.verdict(b["funnel_diffs"][1]), "too few players to say")

    def test_page_and_summary(self):
        found = report.quality(self.players)
        self.assertEqual({k: len(v) for k, v in found.items() if v}, {})
        out = os.path.join(self.tmp.name, "report.html")
        report.write_html(out, self.players, self.rows, self.tests, found)
        with open(out, encoding="utf-8") as f:
            page = f.read()
        self.assertIn("<h2>LevelTable</h2>", page)
        self.assertEqual(page.count("data:image/png;base64,"), 2)
        self.assertIn("clean", report.summary(self.players, self.tests, found))


class IntervalsTest(unittest.TestCase):
    def test_newcombe_textbook_case(self):
        # Newcombe (1998), example (a): 56/70 against 48/80.
        diff, low, high, small = report.share_difference(48, 80, 56, 70)
        self.assertAlmostEqual(diff, 0.2)
        self.assertAlmostEqual(low, 0.0524, places=4)
        self.assertAlmostEqual(high, 0.3339, places=4)
        self.assertFalse(small)

    def test_welch_interval(self):
        # Welch's test of [1,2,3,4] against [2,4,6,8]: 4.41 degrees of freedom, t = 2.683, standard
        # error 1.4434, difference 2.5.
        diff, low, high, small = report.mean_difference([1, 2, 3, 4], [2, 4, 6, 8])
        self.assertAlmostEqual(diff, 2.5)
        self.assertAlmostEqual(low, -1.3642, places=3)
        self.assertAlmostEqual(high, 6.3642, places=3)
        self.assertTrue(small)

    def test_flags(self):
        cases = [  # interval, verdict
            ((0.2, 0.1, 0.3, False), "higher"), ((-0.2, -0.3, -0.1, False), "lower"),
            ((0.1, -0.1, 0.3, False), "no clear difference"), ((0.2, 0.1, 0.3, True), "too few players to say"),
            ((None, None, None, True), "too few players to say"),
        ]
        for d, want in cases:
            with self.subTest(d=d):
                self.assertEqual(report.verdict(d), want)
        self.assertTrue(report.share_difference(2, 100, 50, 100)[3], "2 players on one side")
        self.assertTrue(report.mean_difference([1.0] * 19, [2.0] * 40)[3])
        self.assertFalse(report.mean_difference([1.0, 2.0] * 10, [2.0, 3.0] * 10)[3])


class QualityTest(unittest.TestCase):
    def test_each_check_catches_its_case(self):
        clean = session_start(1, 0) + level(1, 1, 0)
        cases = {  # check: (lines, raw lines appended, index of the line it must name)
            "events out of order": (clean + [ev("level_start", 0.5, 1, total_play_time=10)], [], 4),
            "sessions without a start": (clean + level(2, 50, 10), [], 4),
            "unknown event names": (clean + [ev("vq_levle_end", 20, 1)], [], 4),
            "duplicate events": (clean + [clean[-1]], [], 4),
            "clock jumps": (clean + level(1, 7 * 3600, 10), [], 4),
            "unreadable lines": (clean, ['{"kind": "event", "name": '], 4),
        }
        for check, (lines, raw, index) in cases.items():
            with self.subTest(check=check), tempfile.TemporaryDirectory() as root:
                write_player(root, "p", lines, raw_extra=raw)
                found = report.quality(report.load([root], KEY))
                counts = {k: len(v) for k, v in found.items() if v}
                self.assertEqual(counts, {check: 1})
                self.assertEqual(found[check][0].where, f"p/analytics.jsonl:{index + 1}")

    def test_a_clock_set_back_between_sessions(self):
        lines = session_start(1, 1000) + level(1, 1001, 0) + session_start(2, 10) + level(2, 11, 10)
        with tempfile.TemporaryDirectory() as root:
            write_player(root, "p", lines)
            found = report.quality(report.load([root], KEY))
        self.assertEqual([l.where for l in found["clock jumps"]], ["p/analytics.jsonl:5"])

    def test_rotated_files_are_read_oldest_first(self):
        self.assertEqual(report.rotated_order(["analytics.jsonl", "analytics.1.jsonl", "analytics.2.jsonl",
                                               "attribution.jsonl"]),
                         ["analytics.2.jsonl", "analytics.1.jsonl", "analytics.jsonl"])

    def test_tarball(self):
        import tarfile
        with tempfile.TemporaryDirectory() as root:
            write_player(root, "p1", session_start(1, 0) + level(1, 1, 0))
            write_player(root, "p2", session_start(2, 0))
            tar = os.path.join(root, "players.tgz")
            with tarfile.open(tar, "w:gz") as t:
                t.add(os.path.join(root, "p1"), "pop/p1")
                t.add(os.path.join(root, "p2"), "pop/p2")
            players = report.load([tar], KEY)
        self.assertEqual([(p.name, len(p.sessions)) for p in players], [("pop/p1", 1), ("pop/p2", 1)])


if __name__ == "__main__":
    unittest.main()
