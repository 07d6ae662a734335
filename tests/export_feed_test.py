#!/usr/bin/env python3
"""The exports of event feeds, read back with real parsers (the csv and json modules, xmllint
and ElementTree): a frozen public feed, whose submissions from the freeze on have no
judgement, and the same contest's finalized feed, with its organisations, groups and awards.

Each cell is held against the feed's own submissions and judgements, scored here apart from
the program; each team's possible ranks against its final rank in the contest's final
scoreboard; and every award the exports call settled, at the freeze too, against the final
results: the finalized feed's own awards, and group winners from the final scoreboard.

    export_feed_test.py PROGRAM FEEDS_DIR [--xmllint PATH] [--emulator COMMAND...]
"""
import argparse
import csv
import io
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from program_checks import check, columns, failures, Program



def reltime_seconds(text):
    sign = -1 if text.startswith("-") else 1
    hours, minutes, seconds = text.lstrip("-").split(":")
    return sign * (int(hours) * 3600 + int(minutes) * 60 + float(seconds))


class Feed:
    """What the feed says, read here apart from the program: the teams shown (by id, with
    their names, organisations and groups), the problems' labels, each submission with its
    current judgement, the groups, the state and the feed's own awards."""

    def __init__(self, path):
        self.teams, self.organizations, self.groups = {}, {}, {}
        self.problems, self.submissions, self.judgement_types = {}, {}, {}
        self.judgements, self.awards, self.state = {}, {}, {}
        self.duration = 0
        with open(path, encoding="utf-8") as feed:
            for line in feed:
                event = json.loads(line)
                kind, data = event["type"], event["data"]
                items = data if isinstance(data, list) else [data]
                for item in items:
                    self.take(kind, item)

    def take(self, kind, item):
        if kind == "contest":
            self.duration = reltime_seconds(item["duration"])
        elif kind == "judgement-types":
            self.judgement_types[item["id"]] = item
        elif kind == "problems":
            self.problems[item["id"]] = item
        elif kind == "organizations":
            self.organizations[item["id"]] = item
        elif kind == "groups":
            self.groups[item["id"]] = item
        elif kind == "teams" and not item.get("hidden"):
            self.teams[item["id"]] = item
        elif kind == "submissions":
            self.submissions[item["id"]] = item
        elif kind == "judgements":
            if item.get("current", True) is not False:
                self.judgements[item["submission_id"]] = item.get("judgement_type_id")
        elif kind == "awards":
            self.awards[item["id"]] = item
        elif kind == "state":
            self.state = item

    def name(self, team):
        return self.teams[team].get("display_name") or self.teams[team]["name"]

    def labels(self):
        return [p["label"] for p in sorted(self.problems.values(), key=lambda p: p["ordinal"])]

    def label_of(self, problem):
        return self.problems[problem]["label"]

    def unjudged(self):
        return [s for s in self.submissions if not self.judgements.get(s)]

    def cells(self, until=None):
        """Each (team name, label): solved, minute, rejections, submissions without a
        judgement, by the contest API's rules (minutes rounded down, a judgement type's
        own flags); the submissions up to `until` seconds, or all."""
        cells = {}
        for sid, sub in sorted(self.submissions.items(),
                               key=lambda item: (reltime_seconds(item[1]["contest_time"]),
                                                 int(item[0]))):
            if sub["team_id"] not in self.teams:
                continue
            if until is not None and reltime_seconds(sub["contest_time"]) > until:
                break
            key = (self.name(sub["team_id"]), self.label_of(sub["problem_id"]))
            cell = cells.setdefault(key, {"solved": False, "minute": None, "rejections": 0,
                                          "pending": 0})
            if cell["solved"]:
                continue
            verdict = self.judgements.get(sid)
            if not verdict:
                cell["pending"] += 1
            elif self.judgement_types[verdict]["solved"]:
                cell["solved"] = True
                cell["minute"] = int(reltime_seconds(sub["contest_time"]) // 60)
                cell["pending"] = 0
            elif self.judgement_types[verdict]["penalty"]:
                cell["rejections"] += 1
        return cells


def cell_text(problem):
    if problem["solved"]:
        return "+" + (str(problem["rejections"]) if problem["rejections"] else "")
    if problem["pending"]:
        return "?%d" % (problem["rejections"] + problem["pending"])
    return "-%d" % problem["rejections"] if problem["rejections"] else ""


def award_titles(row):
    return "; ".join(award["title"] for award in row["awards"])


def check_cells(data, feed, name, until=None):
    cells = feed.cells(until)
    labels = feed.labels()
    empty = {"solved": False, "minute": None, "rejections": 0, "pending": 0}
    for row in data["rows"]:
        for label, problem in zip(labels, row["problems"]):
            expected = cells.get((row["team"], label), empty)
            got = {k: problem[k] for k in ("solved", "minute", "rejections", "pending")}
            check(got == expected, "%s: %s %s is %s, the feed says %s" %
                  (name, row["team"], label, got, expected))


def check_csv(raw, data, feed, name):
    check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""),
          "%s: CSV lines end in CR LF" % name)
    records = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
    pending = any(p["pending"] and not p["solved"] for row in data["rows"] for p in row["problems"])
    header = (["rank", "team", "organization", "country", "solved", "penalty"] + feed.labels() +
              (["bestRank", "worstRank"] if pending else []) + ["awards"])
    check(records[0] == header, "%s: CSV header %s" % (name, records[0]))
    expected = [[str(row["rank"]), row["team"], row["organization"] or "", row["country"] or "",
                 str(row["solved"]), str(row["penalty"])] +
                [cell_text(p) for p in row["problems"]] +
                ([str(row["bestRank"]), str(row["worstRank"])] if pending else []) +
                [award_titles(row)] for row in data["rows"]]
    check(records[1:] == expected, "%s: CSV rows differ from the JSON rows" % name)


def check_table(raw, data, name):
    lines = raw.decode("utf-8").split("\n")
    check(lines[-1] == "" and lines[1] == "", "%s: table lines" % name)
    moment = data["moment"]
    title = "%s, minute %d of %d, %d runs; the feed: %s" % (
        data["title"], moment["minute"], data["lengthMinutes"], moment["runs"],
        data["progress"]["text"])
    check(lines[0] == title, "%s: table title %r" % (name, lines[0]))
    table = lines[2:-1]
    check(len({columns(line) for line in table}) == 1, "%s: table lines of widths differ" % name)
    head = table[0].split()
    check(head[:2] == ["Team", "Organization"], "%s: table heading %s" % (name, head))
    for line, row in zip(table[1:], data["rows"]):
        rest = line[line.index(row["team"]) + len(row["team"]):]
        organization = "%s (%s)" % (row["organization"], row["country"])
        check(rest.strip().startswith(organization), "%s: organisation in %r" % (name, line))
        cells = [cell_text(p) or "." for p in row["problems"]]
        check(rest.split()[-2 - len(cells):] == cells + [str(row["solved"]), str(row["penalty"])],
              "%s: cells of %r" % (name, line))


def check_html(raw, data, feed, name, xmllint):
    if xmllint:
        for mode in (["--html"], []):
            done = subprocess.run([xmllint, "--noout"] + mode + ["-"], input=raw,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            check(done.returncode == 0 and not done.stderr,
                  "%s: xmllint %s: %s" % (name, mode, done.stderr.decode("utf-8", "replace")))
    try:
        root = ElementTree.fromstring(raw)
    except ElementTree.ParseError as error:
        check(False, "%s: HTML not well-formed: %s" % (name, error))
        return
    moment = "".join(root.find("./body/p[@class='moment']").itertext())
    check(moment.endswith("; the feed: " + data["progress"]["text"]),
          "%s: the page's moment %r" % (name, moment))
    heads = ["".join(th.itertext()) for th in root.findall("./body/div/table/thead/tr/th")]
    check(heads == ["Rank", "Team", "Organization"] + feed.labels() + ["Solved", "Penalty"],
          "%s: HTML heading %s" % (name, heads))
    pending_rows = 0
    for tr, row in zip(root.findall("./body/div/table/tbody/tr"), data["rows"]):
        cells = tr.findall("td")
        organization = cells[2]
        check("".join(organization.itertext()) == "%s %s" % (row["organization"], row["country"]),
              "%s: HTML organisation of %s" % (name, row["team"]))
        team = next(t for t in feed.teams.values() if feed.name(t["id"]) == row["team"])
        formal = feed.organizations[team["organization_id"]]["formal_name"]
        check(organization.get("title") == formal, "%s: formal name of %s" % (name, row["team"]))
        for td, problem in zip(cells[3:-2], row["problems"]):
            pending = problem["pending"] > 0 and not problem["solved"]
            pending_rows += pending
            check(("pending" in (td.get("class") or "").split()) == pending and
                  "".join(td.itertext()) == cell_text(problem),
                  "%s: HTML cell %r of %s" % (name, "".join(td.itertext()), row["team"]))
    legend = [span.get("class") for span in root.findall("./body/p[@class='legend']/span")]
    check(("pending" in legend) == (pending_rows > 0), "%s: the legend %s" % (name, legend))


def final_awards(feed, scoreboard):
    """The final results' awards as (kind, label or group name, team name): the feed's own
    (the winner, medals, first to solve), and the group winners of the final scoreboard."""
    kinds = {"winner": "winner", "gold-medal": "gold-medal", "silver-medal": "silver-medal",
             "bronze-medal": "bronze-medal"}
    awards = set()
    for award in feed.awards.values():
        if award["id"] in kinds:
            key = (kinds[award["id"]], None)
        elif award["id"].startswith("first-to-solve-"):
            key = ("first-to-solve", feed.label_of(award["id"][len("first-to-solve-"):]))
        else:
            continue
        awards |= {key + (feed.name(team),) for team in award["team_ids"]}
    for group in feed.groups.values():
        if group.get("hidden"):
            continue
        rows = [row for row in scoreboard["rows"]
                if group["id"] in feed.teams[row["team_id"]].get("group_ids", [])]
        if rows and rows[0]["score"]["num_solved"] > 0:
            awards |= {("group-winner", group["name"], feed.name(row["team_id"]))
                       for row in rows if row["rank"] == rows[0]["rank"]}
    return awards


def settled(data):
    return {(a["kind"], a.get("problem", a.get("group")), row["team"])
            for row in data["rows"] for a in row["awards"]}


def check_feed(program, feed_path, feed, scoreboard, xmllint, frozen):
    name = os.path.basename(feed_path)
    data = json.loads(program.output("--format", "json", feed_path).decode("utf-8"))
    check(set(data) == {"title", "lengthMinutes", "moment", "progress", "problems", "rows"},
          "%s: JSON keys %s" % (name, sorted(data)))
    reached = max(int(reltime_seconds(s["contest_time"]) // 60)
                  for s in feed.submissions.values())
    pending = len(feed.unjudged())
    if frozen:
        progress = {"text": "frozen at 4:00, %d pending" % pending, "state": "frozen",
                    "frozenAtMinute": 240, "reachedMinute": reached, "pending": pending}
        check(pending > 0, "%s: the frozen feed has submissions without a judgement" % name)
    else:
        progress = {"text": "finalized", "state": "finalized", "frozenAtMinute": 240,
                    "reachedMinute": reached, "pending": 0}
    check(data["progress"] == progress, "%s: progress %s" % (name, data["progress"]))
    check_cells(data, feed, name)
    for row in data["rows"]:
        team = next(t for t in feed.teams.values() if feed.name(t["id"]) == row["team"])
        organization = feed.organizations[team["organization_id"]]
        check((row["organization"], row["country"]) ==
              (organization["name"], organization["country"]),
              "%s: organisation of %s" % (name, row["team"]))

    # Every final rank lies within the possible ones; nothing pending, the rank itself.
    final_rank = {feed.name(row["team_id"]): row["rank"] for row in scoreboard["rows"]}
    for row in data["rows"]:
        ranks = (row["bestRank"], row["worstRank"])
        check(ranks[0] <= final_rank[row["team"]] <= ranks[1],
              "%s: %s finished %d, outside %s" % (name, row["team"], final_rank[row["team"]], ranks))
        if not frozen:
            check(ranks == (row["rank"], row["rank"]), "%s: ranks of %s" % (name, row["team"]))
    if not frozen:
        board = [(row["rank"], row["team"], row["solved"], row["penalty"]) for row in data["rows"]]
        final = [(row["rank"], feed.name(row["team_id"]), row["score"]["num_solved"],
                  row["score"]["total_time"]) for row in scoreboard["rows"]]
        check(board == final, "%s: the board is not the final scoreboard" % name)

    # What the exports call settled is what the final results give; once finalized, all of it.
    final = final_awards(feed, scoreboard)
    got = settled(data)
    check(got <= final, "%s: settled awards the final results do not give: %s" %
          (name, sorted(got - final)))
    if frozen:
        kinds = {kind for kind, _, _ in got}
        check({"first-to-solve", "gold-medal"} <= kinds,
              "%s: too few awards settled at the freeze: %s" % (name, sorted(got)))
    else:
        check(got == final, "%s: awards differ from the final results: missing %s, more %s" %
              (name, sorted(final - got), sorted(got - final)))
        fewer = json.loads(program.output("--format", "json", "--medals", "1,1,1",
                                          feed_path).decode("utf-8"))
        medals = sorted((a["kind"], row["rank"]) for row in fewer["rows"] for a in row["awards"]
                        if a["kind"].endswith("-medal"))
        check(medals == [("bronze-medal", 3), ("gold-medal", 1), ("silver-medal", 2)],
              "%s --medals 1,1,1: %s" % (name, medals))

    check_csv(program.output("--format", "csv", feed_path), data, feed, name)
    check_table(program.output("--format", "table", feed_path), data, name)
    check_html(program.output("--format", "html", feed_path), data, feed, name, xmllint)

    # Before the freeze nothing is pending yet, and no medal is settled before the end.
    early = json.loads(program.output("--format", "json", "--at", "2:00", feed_path))
    check(all(p["pending"] == 0 for row in early["rows"] for p in row["problems"]),
          "%s --at 2:00: pending cells" % name)
    check(not any(a["kind"] in ("winner", "gold-medal", "silver-medal", "bronze-medal",
                                "group-winner") for row in early["rows"] for a in row["awards"]),
          "%s --at 2:00: an award of the end" % name)
    check_cells(early, feed, name + " --at 2:00", until=2 * 3600)
    header = list(csv.reader(io.StringIO(
        program.output("--format", "csv", "--at", "2:00", feed_path).decode("utf-8"),
        newline="")))[0]
    check("bestRank" not in header, "%s --at 2:00: possible ranks without pending cells" % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("feeds")
    parser.add_argument("--xmllint")
    parser.add_argument("--emulator", nargs="+")
    options = parser.parse_args()
    program = Program(options.program, options.emulator, tolerated=("have no judgement",))
    with open(os.path.join(options.feeds, "frozen-scoreboard.json"), encoding="utf-8") as board:
        scoreboard = json.load(board)
    finalized = os.path.join(options.feeds, "finalized.ndjson")
    frozen = os.path.join(options.feeds, "frozen.ndjson")
    final_feed = Feed(finalized)
    check_feed(program, finalized, final_feed, scoreboard, options.xmllint, frozen=False)
    frozen_feed = Feed(frozen)
    # The frozen feed's awards are checked against the finalized one's.
    frozen_feed.awards = final_feed.awards
    check_feed(program, frozen, frozen_feed, scoreboard, options.xmllint, frozen=True)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
