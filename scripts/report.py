#!/usr/bin/python3
"""The studio's view of its A/B tests: reads the analytics events of many players and writes one
self-contained HTML page (plots embedded) plus a summary on the terminal.

    scripts/report.py PLAYERS... [--out report.html] [--assets assets]

PLAYERS are folders (searched for every folder holding an analytics.jsonl: one player each, the data
folder of one installation) or tarballs of such folders (.tar, .tar.gz, .tgz). A player's progress
file (user_data.txt), when present, gives the hands it unlocked; its scramble key is read from the
assets' Settings/UserData.

Every figure is per player first (players are what the tests draw into groups), then compared between
groups: a difference of means with Welch's t interval, a difference of shares with Newcombe's score
interval, both at 95%, and flagged when the sample is too small to say anything."""
import argparse
import base64
import html
import io
import json
import math
import os
import re
import sys
import tarfile
from collections import Counter, defaultdict
from dataclasses import dataclass, field

# Events the game and its kit send; anything else is reported as unknown.
KNOWN_EVENTS = {
    "app_open", "level_start", "level_end", "vq_first_open", "vq_session_start", "vq_level_fail",
    "vq_past_level_end", "vq_past_level_fail", "vq_attribution", "vq_exception", "vq_error",
    "vq_revenue", "vq_ad_click", "vq_interstitial_not_ready", "vq_store_review",
}
# Groups in the order the game declares them (the first is the control); other tests: by name.
DECLARED_GROUPS = {
    "LevelTable": ["TableA", "TableB"],
    "ColorVariation": ["Original", "LotsOfColors", "Yellow65per"],
    "Skin": ["v022_Off", "v022_On", "v023_On_Add4", "v023_On_Add4_2"],
}
# A forward step this long inside one run means the device clock was moved (microseconds).
CLOCK_JUMP_US = 6 * 3600 * 1_000_000
# Fewer players than this in a group, or a share with fewer than this many players on either side,
# and a comparison says nothing.
MIN_PLAYERS = 20
MIN_SIDE = 5
Z95 = 1.959963984540054


@dataclass
class Line:
    where: str   # "player/file:line"
    raw: str
    data: dict


@dataclass
class Session:
    sid: object
    lines: list = field(default_factory=list)

    def events(self, name=None):
        return [l for l in self.lines if l.data.get("kind") == "event" and (name is None or
                                                                          l.data.get("name") == name)]


@dataclass
class Player:
    name: str
    lines: list = field(default_factory=list)
    unreadable: list = field(default_factory=list)
    progress: dict = None       # the decoded progress record, when there is one
    sessions: list = field(default_factory=list)
    groups: dict = field(default_factory=dict)


# --- reading ----------------------------------------------------------------------------------------

def rotated_order(names):
    """Event files oldest first: analytics.N.jsonl (highest N oldest), then analytics.jsonl."""
    def key(n):
        m = re.fullmatch(r"analytics\.(\d+)\.jsonl", n)
        return (0, -int(m.group(1))) if m else (1, 0)
    return sorted((n for n in names if re.fullmatch(r"analytics(\.\d+)?\.jsonl", n)), key=key)


def decode_progress(data, key):
    """The progress file's record: 4 salt bytes, then the JSON text XOR-ed with key XOR salt."""
    if len(data) < 4 or not key:
        return None
    file_key = bytes(k ^ data[i % 4] for i, k in enumerate(key))
    text = bytes(b ^ file_key[i % len(file_key)] for i, b in enumerate(data[4:]))
    try:
        return json.loads(text.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError):
        return None


def read_player(name, files, key):
    """files: {file name: bytes} of one data folder."""
    p = Player(name)
    for fname in rotated_order(files):
        for i, raw in enumerate(files[fname].decode("utf-8", "replace").splitlines(), 1):
            if not raw.strip():
                continue
            where = f"{name}/{fname}:{i}"
            try:
                data = json.loads(raw)
                if not isinstance(data, dict):
                    raise ValueError("not an object")
            except ValueError:
                p.unreadable.append(Line(where, raw, {}))
                continue
            p.lines.append(Line(where, raw, data))
    if "user_data.txt" in files:
        p.progress = decode_progress(files["user_data.txt"], key)
    split_sessions(p)
    for l in p.lines:
        d = l.data
        if d.get("kind") == "user_property" and str(d.get("key", "")).startswith("test_group_"):
            value = str(d.get("value", ""))
            if "_" in value:
                test, group = value.split("_", 1)
                p.groups[test] = group
    return p


def split_sessions(p):
    """Runs by their "session" stamp; lines without one start a new run at each vq_session_start."""
    by_id, order, current = {}, [], None
    for l in p.lines:
        sid = l.data.get("session")
        if sid is None:
            if current is None or (l.data.get("name") == "vq_session_start" and current.events("vq_session_start")):
                current = Session(("unstamped", len(order)))
                order.append(current)
            current.lines.append(l)
            continue
        if sid not in by_id:
            by_id[sid] = Session(sid)
            order.append(by_id[sid])
        by_id[sid].lines.append(l)
    p.sessions = order


def load(paths, key):
    players = []
    for path in paths:
        if os.path.isdir(path):
            for root, dirs, names in os.walk(path):
                dirs.sort()
                if rotated_order(names):
                    files = {}
                    for n in names:
                        if rotated_order([n]) or n == "user_data.txt":
                            with open(os.path.join(root, n), "rb") as f:
                                files[n] = f.read()
                    players.append(read_player(os.path.relpath(root, path) if root != path else
                                               os.path.basename(os.path.abspath(path)), files, key))
        elif tarfile.is_tarfile(path):
            folders = defaultdict(dict)
            with tarfile.open(path) as tar:
                for m in tar.getmembers():
                    if m.isfile():
                        folder, n = os.path.split(m.name)
                        if rotated_order([n]) or n == "user_data.txt":
                            folders[folder][n] = tar.extractfile(m).read()
            for folder in sorted(folders):
                if rotated_order(folders[folder]):
                    players.append(read_player(folder or os.path.basename(path), folders[folder], key))
        else:
            sys.exit(f"report: {path} is neither a folder nor a tarball of player folders")
    return players


# --- figures per player -----------------------------------------------------------------------------

def play_seconds(session):
    """Seconds of play in a run: from its first to its last total_play_time stamp."""
    stamps = [e.data.get("params", {}).get("total_play_time") for e in session.events()]
    stamps = [s for s in stamps if isinstance(s, (int, float))]
    return max(stamps) - min(stamps) if stamps else 0.0


def figures(p):
    """One player's figures: numbers, or None where the player has nothing to count."""
    starts = sum(len(s.events("level_start")) for s in p.sessions)
    ends = sum(len(s.events("level_end")) for s in p.sessions)
    fails = retried = 0
    for s in p.sessions:
        ev = [e.data.get("name") for e in s.events()]
        for i, name in enumerate(ev):
            if name == "vq_level_fail":
                fails += 1
                retried += "level_start" in ev[i + 1:]
    revenue = Counter()
    shown = Counter()
    for s in p.sessions:
        for e in s.events("vq_revenue"):
            params = e.data.get("params", {})
            revenue["all"] += float(params.get("revenue", 0) or 0)
            shown[params.get("placement", "")] += 1
    played = [s for s in p.sessions if s.events("level_start")]
    hands = None
    if p.progress is not None and isinstance(p.progress.get("handNames"), list):
        hands = max(len(p.progress["handNames"]) - 1, 0)
    return {
        "levels_completed": ends,
        "sessions": len(p.sessions),
        "levels_per_session": ends / len(played) if played else None,
        "session_seconds": sum(play_seconds(s) for s in played) / len(played) if played else None,
        "fail_rate": fails / starts if starts else None,
        "retry_rate": retried / fails if fails else None,
        "interstitials_per_level": shown["interstitial"] / starts if starts else None,
        "rewarded_per_level": shown["rewarded"] / starts if starts else None,
        "revenue": revenue["all"],
        "hands_unlocked": hands,
    }


METRICS = [  # key, label, unit
    ("levels_completed", "levels completed", ""),
    ("levels_per_session", "levels per session", ""),
    ("session_seconds", "session length", "s of play"),
    ("fail_rate", "fail rate (fails per level started)", ""),
    ("retry_rate", "retry rate (fails followed by another start)", ""),
    ("interstitials_per_level", "interstitial impressions per level", ""),
    ("rewarded_per_level", "rewarded impressions per level", ""),
    ("revenue", "revenue per player", "USD"),
    ("hands_unlocked", "hands unlocked", ""),
]


# --- comparisons ------------------------------------------------------------------------------------

def t_quantile(df):
    try:
        from scipy import stats
        return float(stats.t.ppf(0.975, df))
    except ImportError:  # the normal quantile, close for the sample sizes that are not flagged
        return Z95


def mean_difference(a, b):
    """b - a with Welch's 95% interval: (diff, low, high, too_small)."""
    na, nb = len(a), len(b)
    if na < 2 or nb < 2:
        return (None, None, None, True)
    ma, mb = sum(a) / na, sum(b) / nb
    va = sum((x - ma) ** 2 for x in a) / (na - 1)
    vb = sum((x - mb) ** 2 for x in b) / (nb - 1)
    se2 = va / na + vb / nb
    diff = mb - ma
    if se2 == 0:
        return (diff, diff, diff, na < MIN_PLAYERS or nb < MIN_PLAYERS)
    df = se2 ** 2 / ((va / na) ** 2 / (na - 1) + (vb / nb) ** 2 / (nb - 1))
    half = t_quantile(df) * math.sqrt(se2)
    return (diff, diff - half, diff + half, na < MIN_PLAYERS or nb < MIN_PLAYERS)


def wilson(k, n):
    if n == 0:
        return (0.0, 1.0)
    p = k / n
    centre = (p + Z95 ** 2 / (2 * n)) / (1 + Z95 ** 2 / n)
    half = Z95 * math.sqrt(p * (1 - p) / n + Z95 ** 2 / (4 * n * n)) / (1 + Z95 ** 2 / n)
    return (centre - half, centre + half)


def share_difference(ka, na, kb, nb):
    """pb - pa with Newcombe's hybrid score 95% interval: (diff, low, high, too_small)."""
    if na == 0 or nb == 0:
        return (None, None, None, True)
    pa, pb = ka / na, kb / nb
    la, ua = wilson(ka, na)
    lb, ub = wilson(kb, nb)
    diff = pb - pa
    low = diff - math.sqrt((pb - lb) ** 2 + (ua - pa) ** 2)
    high = diff + math.sqrt((ub - pb) ** 2 + (pa - la) ** 2)
    too_small = min(ka, na - ka, kb, nb - kb) < MIN_SIDE
    return (diff, low, high, too_small)


def verdict(d):
    diff, low, high, small = d
    if diff is None or small:
        return "too few players to say"
    if low > 0:
        return "higher"
    if high < 0:
        return "lower"
    return "no clear difference"


def group_order(test, groups):
    declared = [g for g in DECLARED_GROUPS.get(test, []) if g in groups]
    return declared + sorted(g for g in groups if g not in declared)


def analyse(players):
    rows = {p.name: figures(p) for p in players}
    tests = sorted({t for p in players for t in p.groups})
    out = []
    for test in tests:
        members = defaultdict(list)
        for p in players:
            if test in p.groups:
                members[p.groups[test]].append(p)
        order = group_order(test, members)
        groups = []
        for g in order:
            values = {k: [rows[p.name][k] for p in members[g] if rows[p.name][k] is not None]
                      for k, _, _ in METRICS}
            groups.append({"name": g, "players": len(members[g]), "values": values,
                           "levels": [rows[p.name]["levels_completed"] for p in members[g]]})
        control = groups[0]
        for g in groups[1:]:
            g["diffs"] = {k: mean_difference(control["values"][k], g["values"][k]) for k, _, _ in METRICS}
        top = max((max(g["levels"], default=0) for g in groups), default=0)
        for g in groups:
            n = len(g["levels"])
            g["funnel"] = [sum(1 for x in g["levels"] if x >= lvl) / n if n else 0 for lvl in range(top + 1)]
        for g in groups[1:]:
            g["funnel_diffs"] = {}
            for lvl in funnel_marks(top):
                ka = sum(1 for x in control["levels"] if x >= lvl)
                kb = sum(1 for x in g["levels"] if x >= lvl)
                g["funnel_diffs"][lvl] = share_difference(ka, len(control["levels"]), kb, len(g["levels"]))
        out.append({"test": test, "groups": groups, "top": top})
    return rows, out


def funnel_marks(top):
    marks = [m for m in (1, 3, 5, 10, 20, 30, 50) if m <= top]
    return marks or ([top] if top else [])


# --- data quality -----------------------------------------------------------------------------------

def quality(players):
    """{check: [Line, ...]}: every line that shows a fault, in file order."""
    found = {"unreadable lines": [], "events out of order": [], "sessions without a start": [],
             "unknown event names": [], "duplicate events": [], "clock jumps": []}
    for p in players:
        found["unreadable lines"] += p.unreadable
        seen = set()
        for l in p.lines:
            if l.raw in seen:
                found["duplicate events"].append(l)
            seen.add(l.raw)
            if l.data.get("kind") == "event" and l.data.get("name") not in KNOWN_EVENTS:
                found["unknown event names"].append(l)
        previous_end = None
        for s in p.sessions:
            events = s.events()
            if events and not s.events("vq_session_start"):
                found["sessions without a start"].append(events[0])
            last = None
            for l in s.lines:
                t = l.data.get("time")
                if not isinstance(t, (int, float)):
                    continue
                if last is not None and t < last:
                    found["events out of order"].append(l)
                elif last is not None and t - last > CLOCK_JUMP_US:
                    found["clock jumps"].append(l)
                last = t if last is None else max(last, t)
            times = [l.data["time"] for l in s.lines if isinstance(l.data.get("time"), (int, float))]
            if times:
                if previous_end is not None and min(times) < previous_end:
                    found["clock jumps"].append(next(l for l in s.lines if l.data.get("time") == min(times)))
                previous_end = max(times)
    return found


# --- output -----------------------------------------------------------------------------------------

def fmt(x, unit=""):
    if x is None:
        return "–"
    text = f"{x:.3g}" if abs(x) < 1000 else f"{x:,.0f}"
    return text + (" " + unit if unit else "")


def mean(xs):
    return sum(xs) / len(xs) if xs else None


def fmt_diff(d, unit=""):
    diff, low, high, small = d
    if diff is None:
        return "–"
    return f"{diff:+.3g} [{low:+.3g}, {high:+.3g}]" + (" " + unit if unit else "")


def plot_png(draw):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(7, 3.6), dpi=100)
    draw(ax)
    fig.tight_layout()
    buf = io.BytesIO()
    fig.savefig(buf, format="png")
    plt.close(fig)
    return base64.b64encode(buf.getvalue()).decode()


def funnel_plot(t):
    def draw(ax):
        for g in t["groups"]:
            ax.step(range(len(g["funnel"])), [100 * f for f in g["funnel"]], where="post",
                    label=f'{g["name"]} ({g["players"]})')
        ax.set_xlabel("level reached (levels completed)")
        ax.set_ylabel("% of players")
        ax.set_ylim(0, 102)
        ax.set_title(f'{t["test"]}: level funnel')
        ax.legend(fontsize=8)
        ax.grid(alpha=0.3)
    return plot_png(draw)


def metric_plot(t):
    keys = ["levels_per_session", "fail_rate", "interstitials_per_level", "revenue"]

    def draw(ax):
        width = 0.8 / len(t["groups"])
        for i, g in enumerate(t["groups"]):
            means, errs = [], []
            for k in keys:
                v = g["values"][k]
                m = mean(v) or 0
                scale = max((mean(h["values"][k]) or 0) for h in t["groups"]) or 1
                se = (math.sqrt(sum((x - m) ** 2 for x in v) / (len(v) - 1) / len(v)) if len(v) > 1 else 0)
                means.append(m / scale)
                errs.append(Z95 * se / scale)
            ax.bar([j + i * width for j in range(len(keys))], means, width, yerr=errs, capsize=3,
                   label=g["name"])
        ax.set_xticks([j + 0.4 - width / 2 for j in range(len(keys))])
        ax.set_xticklabels(["levels/session", "fail rate", "interstitials/level", "revenue/player"], fontsize=8)
        ax.set_ylabel("relative to the largest group mean")
        ax.set_title(f'{t["test"]}: means with 95% intervals')
        ax.legend(fontsize=8)
    return plot_png(draw)


def write_html(path, players, rows, tests, found):
    e = html.escape
    out = ["<!doctype html><html><head><meta charset='utf-8'><title>Fistful A/B report</title><style>",
           "body{font:14px sans-serif;margin:2em;max-width:1100px;color:#222}table{border-collapse:collapse;"
           "margin:.5em 0 1.5em}td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
           "th:first-child,td:first-child{text-align:left}.small{color:#a60}.higher{color:#070}"
           ".lower{color:#b00}code{font-size:12px;word-break:break-all}h2{margin-top:2em}",
           "</style></head><body>",
           f"<h1>Fistful A/B report</h1><p>{len(players)} players, "
           f"{sum(len(p.sessions) for p in players)} sessions, "
           f"{sum(len(p.lines) for p in players)} event lines.</p>",
           "<p>Each figure is a mean over players. Differences are against the first group with a 95% "
           "interval: Welch's t for means, Newcombe's score interval for shares of players; "
           f"<span class=small>too few players to say</span> below {MIN_PLAYERS} players a group, or "
           f"fewer than {MIN_SIDE} players on either side of a share.</p>"]
    for t in tests:
        out.append(f"<h2>{e(t['test'])}</h2><table><tr><th>figure</th>")
        out += [f"<th>{e(g['name'])}</th>" for g in t["groups"]]
        out += [f"<th>{e(g['name'])} − {e(t['groups'][0]['name'])}</th>" for g in t["groups"][1:]]
        out.append("</tr><tr><td>players</td>" + "".join(f"<td>{g['players']}</td>" for g in t["groups"]) +
                   "<td></td>" * (len(t["groups"]) - 1) + "</tr>")
        for k, label, unit in METRICS:
            out.append(f"<tr><td>{e(label)}</td>")
            out += [f"<td>{fmt(mean(g['values'][k]), unit)}</td>" for g in t["groups"]]
            for g in t["groups"][1:]:
                v = verdict(g["diffs"][k])
                cls = "small" if v.startswith("too") else v.split()[0]
                out.append(f"<td class={cls}>{fmt_diff(g['diffs'][k])}<br>{v}</td>")
            out.append("</tr>")
        for lvl in funnel_marks(t["top"]):
            out.append(f"<tr><td>reached level {lvl}</td>")
            out += [f"<td>{100 * g['funnel'][lvl]:.0f}%</td>" for g in t["groups"]]
            for g in t["groups"][1:]:
                d = g["funnel_diffs"][lvl]
                v = verdict(d)
                cls = "small" if v.startswith("too") else v.split()[0]
                txt = "–" if d[0] is None else f"{100 * d[0]:+.0f} pts [{100 * d[1]:+.0f}, {100 * d[2]:+.0f}]"
                out.append(f"<td class={cls}>{txt}<br>{v}</td>")
            out.append("</tr>")
        out.append("</table>")
        out.append(f"<img alt='funnel' src='data:image/png;base64,{funnel_plot(t)}'>")
        out.append(f"<img alt='means' src='data:image/png;base64,{metric_plot(t)}'>")
    out.append("<h2>Data quality</h2><table><tr><th>check</th><th>count</th><th>first example</th></tr>")
    for check, lines in found.items():
        ex = f"<code>{e(lines[0].where)}: {e(lines[0].raw[:300])}</code>" if lines else ""
        out.append(f"<tr><td>{e(check)}</td><td>{len(lines)}</td><td style='text-align:left'>{ex}</td></tr>")
    out.append("</table><h2>Players</h2><table><tr><th>player</th><th>groups</th>" +
               "".join(f"<th>{e(label)}</th>" for _, label, _ in METRICS) + "</tr>")
    for p in players[:500]:
        r = rows[p.name]
        groups = ", ".join(f"{t}={g}" for t, g in sorted(p.groups.items()))
        out.append(f"<tr><td>{e(p.name)}</td><td>{e(groups)}</td>" +
                   "".join(f"<td>{fmt(r[k])}</td>" for k, _, _ in METRICS) + "</tr>")
    out.append("</table></body></html>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def summary(players, tests, found):
    lines = [f"report: {len(players)} players, {sum(len(p.sessions) for p in players)} sessions"]
    for t in tests:
        lines.append(f"{t['test']}: " + ", ".join(f"{g['name']} {g['players']}" for g in t["groups"]))
        for k, label, unit in METRICS:
            cells = "  ".join(f"{fmt(mean(g['values'][k]), unit):>10}" for g in t["groups"])
            notes = "; ".join(f"{g['name']} {verdict(g['diffs'][k])} {fmt_diff(g['diffs'][k])}"
                              for g in t["groups"][1:] if verdict(g["diffs"][k]) in ("higher", "lower"))
            lines.append(f"  {label:<46}{cells}" + (f"   ({notes})" if notes else ""))
    bad = {k: v for k, v in found.items() if v}
    lines.append("data quality: " + (", ".join(f"{k} {len(v)}" for k, v in bad.items()) if bad else "clean"))
    for k, v in bad.items():
        lines.append(f"  {k}, e.g. {v[0].where}: {v[0].raw[:160]}")
    return "\n".join(lines)


def scramble_key(assets):
    try:
        with open(os.path.join(assets, "Settings", "UserData.json"), encoding="utf-8") as f:
            return json.load(f)["key"].encode()
    except (OSError, ValueError, KeyError):
        return b""


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("players", nargs="+", help="player folders, folders of them, or tarballs")
    ap.add_argument("--out", default="report.html", help="the HTML page to write (default report.html)")
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"),
                    help="the game's assets, for the progress file's key (default: this checkout's)")
    a = ap.parse_args(argv)
    players = load(a.players, scramble_key(a.assets))
    if not players:
        sys.exit("report: no analytics.jsonl found under " + ", ".join(a.players))
    rows, tests = analyse(players)
    found = quality(players)
    write_html(a.out, players, rows, tests, found)
    print(summary(players, tests, found))
    print(f"report: wrote {a.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
