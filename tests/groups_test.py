#!/usr/bin/env python3
"""The board of a group's teams (--group) in every mode, end to end, on a generated frozen
feed with groups and organisations: the screen at a moment, the exports read back with real
parsers (csv, json, xmllint and ElementTree), the diff, the chart and the ceremony revealed
to the final scoreboard. Each must hold the group's teams alone, ranked among themselves in
the order the board of every team gives them; a group named by its id, by its name in
another case, a hidden one, and one the contest does not have (status 2, the groups listed).

    groups_test.py PROGRAM GENERATOR [--xmllint PATH] [--emulator COMMAND...]
"""
import argparse
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from program_checks import check, failures, Program



def read_feed(path):
    """The feed's groups (id: name, hidden) and the group ids of each team shown."""
    groups, teams = {}, {}
    for line in open(path, encoding="utf-8"):
        event = json.loads(line)
        data = event.get("data")
        if event["type"] == "groups" and data:
            for group in data if isinstance(data, list) else [data]:
                groups[group["id"]] = (group["name"], bool(group.get("hidden")))
        if event["type"] == "teams" and data and not data.get("hidden"):
            name = data.get("display_name") or data["name"]
            teams[name] = data.get("group_ids", [])
    return groups, teams


def ranked_among(rows, members):
    """The rows of `members` from a board of every team (dicts with rank, team, solved,
    penalty), ranked among themselves: one more than the members strictly ahead, which are
    those of a smaller rank on the board of every team."""
    kept = [dict(row) for row in rows if row["team"] in members]
    full = [int(row["rank"]) for row in kept]
    for row, rank in zip(kept, full):
        row["rank"] = 1 + sum(1 for other in full if other < rank)
    return kept


def totals(rows):
    return [(int(r["rank"]), r["team"], int(r["solved"]), int(r["penalty"])) for r in rows]


def csv_rows(raw):
    return list(csv.DictReader(io.StringIO(raw.decode("utf-8"), newline="")))


def xml_tree(raw, what, xmllint, html=False):
    if xmllint:
        args = [xmllint, "--noout"] + (["--html"] if html else []) + ["-"]
        done = subprocess.run(args, input=raw, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        check(done.returncode == 0 and not done.stderr, "%s: xmllint: %r" % (what, done.stderr))
    try:
        return ElementTree.fromstring(raw)
    except ElementTree.ParseError as error:
        check(False, "%s: not well-formed: %s" % (what, error))
        return None


def texts_of(element):
    return "".join(element.itertext())


def screen_rows(screen):
    """The rank and name of each row of the last screen in `screen` (a pipe's layout)."""
    last = screen.split("Author:")[-2]
    rows = []
    for line in last.splitlines():
        match = re.match(r"^ *(\d+) (.*?) +(?:[.+\-?\d ]{4})+ +(\d+) +(\d+)$", line)
        if match:
            rows.append((int(match.group(1)), match.group(2).strip()))
    return rows


def check_group(program, feed, scoreboard, work, label, members, xmllint):
    what = "--group %s" % label
    for moment in ([], ["--at", "2:00"], ["--runs", "60"]):
        name = "%s %s" % (what, " ".join(moment) or "at the end")
        everyone = json.loads(program.output("--format", "json", *moment, feed))
        expected = totals(ranked_among(everyone["rows"], members))
        data = json.loads(program.output("--format", "json", "--group", label, *moment, feed))
        check(totals(data["rows"]) == expected, "%s: JSON rows %s, expected %s" %
              (name, totals(data["rows"]), expected))
        check(data["moment"] == everyone["moment"], "%s: JSON moment" % name)
        rows = csv_rows(program.output("--format", "csv", "--group", label, *moment, feed))
        check(totals(rows) == expected, "%s: CSV rows %s" % (name, totals(rows)))
        root = xml_tree(program.output("--format", "html", "--group", label, *moment, feed),
                        name + " HTML", xmllint, html=True)
        if root is not None:
            body = root.findall("./body/div/table/tbody/tr")
            check([(int(texts_of(tr.findall("td")[0])), texts_of(tr.findall("td")[1]))
                   for tr in body] == [(r[0], r[1]) for r in expected], "%s: HTML rows" % name)
        table = program.output("--format", "table", "--group", label, *moment, feed).decode()
        check(sum(1 for row in expected if row[1] in table) == len(expected) and
              not any(team in table for team in ALL_TEAMS - set(members)),
              "%s: the table's teams" % name)
        if moment:
            screen = program.output("--group", label, *moment, feed).decode("utf-8")
            check(screen_rows(screen) == [(r[0], r[1]) for r in expected],
                  "%s: screen rows %s" % (name, screen_rows(screen)))

    # The diff: the group's teams at both moments.
    for fmt in ("csv", "json"):
        raw = program.output("--diff", "1:00", "end", "--format", fmt, "--group", label, feed)
        teams = [r["team"] for r in (csv_rows(raw) if fmt == "csv" else json.loads(raw)["rows"])]
        check(sorted(teams) == sorted(members), "%s --diff %s: teams %s" % (what, fmt, teams))

    # The chart: the group's teams alone, its leaders first.
    chart = os.path.join(work, "chart.svg")
    program.output("--history", chart, "--group", label, feed)
    root = xml_tree(open(chart, "rb").read(), what + " chart", xmllint)
    if root is not None:
        ns = "{http://www.w3.org/2000/svg}"
        names = [re.sub(r"^\d+\. ", "", texts_of(t)) for t in root.iter(ns + "text")
                 if re.match(r"^\d+\. ", texts_of(t))]
        everyone = json.loads(program.output("--format", "json", feed))
        leaders = [row["team"] for row in everyone["rows"] if row["team"] in members][:10]
        check(names == leaders, "%s: the chart's teams %s, expected %s" % (what, names, leaders))

    # The ceremony revealed to the final scoreboard: its last board the group's final one.
    final = json.load(open(scoreboard, encoding="utf-8"))
    names = {}
    for line in open(feed, encoding="utf-8"):
        event = json.loads(line)
        if event["type"] == "teams" and event.get("data"):
            names[event["data"]["id"]] = event["data"].get("display_name") or event["data"]["name"]
    order = [names[row["team_id"]] for row in final["rows"] if names.get(row["team_id"]) in members]
    screens = program.output("--reveal", "--results", scoreboard, "--group", label, feed,
                             keys=b"M" * 200 + b"\x1b").decode("utf-8")
    check([name for _, name in screen_rows(screens)] == order,
          "%s: the ceremony's last board %s, expected %s" % (what, screen_rows(screens), order))


ALL_TEAMS = set()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("generator")
    parser.add_argument("--xmllint")
    parser.add_argument("--emulator", nargs="+")
    options = parser.parse_args()
    program = Program(options.program, options.emulator, tolerated=("no judgement",))
    work = tempfile.mkdtemp(prefix="standings-groups-")
    try:
        feed = os.path.join(work, "event-feed.ndjson")
        scoreboard = os.path.join(work, "scoreboard.json")
        subprocess.run([sys.executable, options.generator, "--format", "feed", "--teams", "12",
                        "--problems", "5", "--runs", "150", "--seed", "3", "--frozen",
                        "--scoreboard", scoreboard, "--output", feed], check=True)
        groups, teams = read_feed(feed)
        ALL_TEAMS.update(teams)
        shown = [gid for gid, (_, hidden) in groups.items()
                 if not hidden and any(gid in ids for ids in teams.values())]
        check(len(shown) >= 3, "the feed's groups with teams: %s" % shown)
        for gid in shown:
            name = groups[gid][0]
            members = [team for team, ids in teams.items() if gid in ids]
            # By id, by name, and by name in another case.
            label = {0: gid, 1: name}.get(shown.index(gid) % 3, name.upper())
            check_group(program, feed, scoreboard, work, label, members, options.xmllint)

        # A hidden group is a board too (empty here: its team is hidden), and an unknown one
        # is refused before anything is written, with the groups listed.
        hidden = [gid for gid, (_, h) in groups.items() if h]
        for gid in hidden:
            data = json.loads(program.output("--format", "json", "--group", gid, feed))
            check(data["rows"] == [], "--group %s (hidden, no team shown): rows" % gid)
        status, out, err = program.run("--format", "csv", "--group", "Oceania", feed)
        listed = ", ".join("'%s'" % n for n in sorted(n for n, _ in groups.values())[:-1])
        check(status == 2 and out == b"" and err.startswith(
            "standings: unknown group 'Oceania' for '--group': give " + listed),
            "an unknown group: status %d, %r" % (status, err))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d failed" % len(failures))
        return 1
    print("groups_test: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
