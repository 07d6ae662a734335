#!/usr/bin/env python3
"""The example feed holds the example run log's contest: the same teams, problems and runs in
the same order, each run's final judgement of the type its verdict maps to, and nothing
pending, so that both give the same standings under the feed's rules.

    example_feed_test.py RUNLOG FEED
"""
import json
import re
import sys

TYPE_OF = {"OK": "AC", "WA": "WA", "TL": "TLE", "RE": "RTE", "ML": "MLE", "PE": "PE",
           "CE": "CE", "IG": "IG"}


def fail(message):
    print("example_feed_test: " + message, file=sys.stderr)
    sys.exit(1)


def seconds(relative):
    match = re.fullmatch(r"(-?)(\d+):(\d\d):(\d\d)(?:\.(\d+))?", relative)
    if not match:
        fail("not a relative time: " + relative)
    sign, h, m, s, fraction = match.groups()
    total = (int(h) * 60 + int(m)) * 60 + int(s)
    if sign:
        return -total - (1 if fraction and int(fraction) else 0)
    return total


def main(runlog_path, feed_path):
    text = open(runlog_path, encoding="utf-8").read()
    users = {m[0]: m[1] for m in re.findall(r'<user id="(\d+)" name="([^"]*)"', text)}
    problems = re.findall(r'<problem id="\d+" letter="([^"]*)"', text)
    runs = [(int(t), v, users[u], problems[int(p) - 1]) for t, v, u, p in
            re.findall(r'<run id="\d+" time="(\d+)" result="(\w+)" user="(\d+)" problem="(\d+)"',
                       text)]
    duration = int(re.search(r'duration="(\d+)"', text).group(1))

    contest, types, teams, labels = None, {}, {}, {}
    submissions, order, judgements = {}, [], {}
    for number, line in enumerate(open(feed_path, encoding="utf-8"), 1):
        event = json.loads(line)
        kind, data = event["type"], event["data"]
        if kind == "contest":
            contest = data
        elif kind == "judgement-types":
            types = {t["id"]: t for t in data}
        elif kind == "teams":
            if not data.get("hidden"):
                teams[data["id"]] = data.get("display_name") or data["name"]
        elif kind == "problems":
            labels[data["id"]] = (data["ordinal"], data["label"])
        elif kind == "submissions":
            if data["id"] not in submissions:
                order.append(data["id"])
            submissions[data["id"]] = data
        elif kind == "judgements":
            judgements[data["id"]] = data

    if contest is None or seconds(contest["duration"]) != duration:
        fail("the contest or its length differs")
    if [label for _, label in sorted(labels.values())] != problems:
        fail("the problems differ")
    if sorted(teams.values()) != sorted(users.values()):
        fail("the teams differ")
    if types["AC"]["solved"] is not True or types["CE"]["penalty"] is not False or \
            any(not t["penalty"] for k, t in types.items() if k not in ("AC", "CE")):
        fail("the judgement types' flags differ")
    verdict = {}
    for judgement in judgements.values():
        if judgement.get("current", True) and judgement["judgement_type_id"] is not None:
            if judgement["submission_id"] in verdict:
                fail("two current judgements for submission " + judgement["submission_id"])
            verdict[judgement["submission_id"]] = judgement["judgement_type_id"]
    feed_runs = sorted(((seconds(submissions[s]["contest_time"]), index, s)
                        for index, s in enumerate(order)))
    if len(feed_runs) != len(runs):
        fail("%d submissions, %d runs" % (len(feed_runs), len(runs)))
    for (time, _, sid), (run_time, run_verdict, team, problem) in zip(feed_runs, runs):
        data = submissions[sid]
        got = (time, verdict.get(sid), teams[data["team_id"]], labels[data["problem_id"]][1])
        want = (run_time, TYPE_OF[run_verdict], team, problem)
        if got != want:
            fail("submission %s is %r, the run %r" % (sid, got, want))
    print("example_feed_test: %d runs alike" % len(runs))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
