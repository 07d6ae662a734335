#!/usr/bin/env python3
"""Generate a synthetic contest run log (runlog.txt) for the standings replayer.

Usage:
    python3 examples/generate_runlog.py [--seed 7] [--teams 40] [--problems 10]
        [--runs 400] [--duration 18000] [--name "Title"]
        [--contest-id northern-2026] [--output PATH]
        [--format runlog|feed] [--rejudged N] [--pending N]

With --format feed it writes the same contest as the contest API's event feed
(event-feed.ndjson): the verdict OK is the judgement type AC (solved), CE one
without penalty, every other verdict one with a penalty (TL as TLE, RE as RTE,
ML as MLE). A few submissions are judged again after the contest, and the last
few are left pending, which changes the standings (use --pending 0 for a feed
that ends as the run log does).

With no arguments it prints the bundled example contest (examples/runlog.txt)
to stdout.  The same seed and arguments always give the same file, so large
logs for benchmarks can be regenerated instead of stored, e.g.

    python3 examples/generate_runlog.py --seed 1 --teams 30000 --problems 26 \\
        --runs 1000000 --output /tmp/large_runlog.txt

The replayer reads this file strictly by position (lines, tokens and double
quotes), so every line is written in exactly one shape and no name or title
may contain a double quote or any of the characters < > &.
"""

import argparse
import json
import math
import random
import sys
from types import SimpleNamespace

DEFAULT_NAME = "Northern Regional Contest 2026"
DEFAULT_CONTEST_ID = "northern-2026"
START_TIME = "2026-03-14T10:00:00"
MEMORY_LIMIT_KB = 262144

# Hand-picked teams for small contests.  The first dozen come first on purpose:
# they carry the awkward cases (multi-byte UTF-8, a name of exactly 22 bytes,
# names longer than 22 bytes) so even a tiny generated contest exercises the
# display code.
CURATED_TEAMS = [
    ("Команда Альфа", "Novosibirsk State University"),
    ("Équipe Lyon", "École normale supérieure de Lyon"),
    ("東京大学 Ω", "The University of Tokyo"),
    ("Novosibirsk Ice Wolves", "Novosibirsk State Technical University"),
    ("Saint Petersburg Polytechnic", "Peter the Great St. Petersburg Polytechnic University"),
    ("MSU Bears", "Lomonosov Moscow State University"),
    ("Tartu Foxes", "University of Tartu"),
    ("KTH Alpha", "KTH Royal Institute of Technology"),
    ("Warsaw Eagles", "University of Warsaw"),
    ("Jagiellonian Dragons of Kraków", "Jagiellonian University"),
    ("ITMO Lambda", "ITMO University"),
    ("Helsinki Northern Lights", "University of Helsinki"),
    ("Riga Tech Owls", "Riga Technical University"),
    ("Vilnius Amber", "Vilnius University"),
    ("NTNU Trondheim Trolls", "Norwegian University of Science and Technology"),
    ("Uppsala Runes", "Uppsala University"),
    ("Aalto Byte Club", "Aalto University"),
    ("DTU Vikings", "Technical University of Denmark"),
    ("Chalmers Gothenburg", "Chalmers University of Technology"),
    ("Lund Lynx", "Lund University"),
    ("Oslo Fjord Coders", "University of Oslo"),
    ("Copenhagen Comets", "University of Copenhagen"),
    ("Reykjavik Geysers", "Reykjavik University"),
    ("Tallinn Tech Hawks", "Tallinn University of Technology"),
    ("Minsk Bison", "Belarusian State University"),
    ("Kazan Federal Falcons", "Kazan Federal University"),
    ("Ural Stones", "Ural Federal University"),
    ("MIPT Phystech", "Moscow Institute of Physics and Technology"),
    ("HSE Code Masters", "Higher School of Economics"),
    ("Petrozavodsk Pines", "Petrozavodsk State University"),
    ("Karelia Lakes", "Petrozavodsk State University"),
    ("Gdansk Sailors", "Gdansk University of Technology"),
    ("Wroclaw Gnomes", "University of Wroclaw"),
    ("Poznan Goats", "Adam Mickiewicz University"),
    ("Charles Univ Prague", "Charles University"),
    ("Brno Dragons", "Masaryk University"),
    ("ETH Zurich Zeta", "ETH Zurich"),
    ("TUM Munich Bits", "Technical University of Munich"),
    ("KIT Karlsruhe", "Karlsruhe Institute of Technology"),
    ("Oxford Quills", "University of Oxford"),
    ("Cambridge Punters", "University of Cambridge"),
    ("Edinburgh Thistles", "University of Edinburgh"),
    ("Delft Windmills", "Delft University of Technology"),
    ("Leuven Lions", "KU Leuven"),
    ("Vienna Waltz", "TU Wien"),
    ("Budapest ELTE Owls", "Eotvos Lorand University"),
    ("Bucharest Wolves", "University of Bucharest"),
    ("Sofia Eagles", "Sofia University"),
]

# Word lists for synthesising many unique team names in large contests.
CITIES = [
    "Moscow", "Tartu", "Warsaw", "Riga", "Vilnius", "Helsinki", "Oslo", "Bergen",
    "Uppsala", "Lund", "Aarhus", "Kraków", "Gdansk", "Poznan", "Prague", "Brno",
    "Vienna", "Graz", "Zürich", "Munich", "Berlin", "Hamburg", "Leipzig", "Delft",
    "Leuven", "Lyon", "Paris", "Lille", "Porto", "Lisbon", "Madrid", "Valencia",
    "Bologna", "Milan", "Turin", "Zagreb", "Ljubljana", "Sofia", "Bucharest",
    "Kazan", "Omsk", "Tomsk", "Perm", "Samara", "Saratov", "Москва", "Минск",
    "Tbilisi", "Yerevan", "Almaty", "Tashkent", "Tokyo", "Seoul", "Taipei",
    "Beijing", "Shanghai", "Hanoi", "Dhaka", "Cairo", "Tunis", "Lagos", "Nairobi",
    "Toronto", "Waterloo", "Boston", "Austin", "Seattle", "Santiago", "Lima",
    "São Paulo", "Recife", "Bogotá", "Havana", "Sydney", "Auckland",
]
MASCOTS = [
    "Bears", "Foxes", "Eagles", "Wolves", "Owls", "Hawks", "Lynx", "Falcons",
    "Tigers", "Otters", "Ravens", "Bison", "Elks", "Badgers", "Comets", "Rockets",
    "Pixels", "Bytes", "Lambdas", "Vectors", "Graphs", "Heaps", "Tries", "Stacks",
    "Alpha", "Beta", "Gamma", "Delta", "Sigma", "Omega", "Panthers", "Dolphins",
]
INSTITUTION_KINDS = [
    "University of {}", "{} State University", "{} Institute of Technology",
    "{} Technical University", "{} Polytechnic", "{} National University",
]

PROBLEM_TITLES = [
    "Array Rotation", "Bridges and Tunnels", "Candy Distribution", "Dominoes",
    "Elevator Schedule", "Frog Jumps", "Gold Mine", "Hexagonal Tiles",
    "Island Hopping", "Juggling Balls", "King's Tour", "Lost Parentheses",
    "Mirror Maze", "Necklace", "Orchard Planning", "Palindromic Paths",
    "Queue at the Bank", "River Crossing", "Snow Plough", "Train Timetable",
    "Unique Digits", "Vending Machine", "Wind Turbines", "XOR Queries",
    "Yellow Submarine", "Zigzag Sequence",
]
TITLE_WORDS = [
    "Graph", "Tree", "Path", "Matrix", "String", "Game", "Query", "Segment",
    "Circle", "Polygon", "Number", "Sequence", "Grid", "Robot", "Garden", "Tower",
]

# (id, name, relative popularity among teams)
LANGUAGES = [
    (1, "GNU C++17", 40),
    (2, "GNU C++20", 25),
    (3, "Java 17", 12),
    (4, "Python 3.11", 7),
    (5, "PyPy 3.10", 7),
    (6, "Kotlin 1.9", 9),
]

# Share of each verdict among the runs that are not the accepting one.
# WA dominates as in real contests; CE ends up at a few percent of all runs
# and IG (ignored) is rare.
REJECT_VERDICTS = ["WA", "TL", "RE", "ML", "PE", "CE", "IG"]
REJECT_WEIGHTS = [58.0, 14.0, 10.0, 3.0, 3.0, 8.0, 0.4]

FORBIDDEN_CHARS = set('"<>&\r\n')

CHUNK_LINES = 100000


def problem_letter(index):
    """Spreadsheet-style letters: A..Z, then AA, AB, ... for huge problem sets."""
    letters = ""
    n = index + 1
    while n > 0:
        n, rem = divmod(n - 1, 26)
        letters = chr(ord("A") + rem) + letters
    return letters


def make_teams(rng, count):
    """Return `count` unique (name, institution) pairs."""
    curated = CURATED_TEAMS[:count]
    teams = list(curated)
    rng.shuffle(teams)
    used = {name for name, _ in teams}
    serial = 0
    while len(teams) < count:
        serial += 1
        city = CITIES[rng.randrange(len(CITIES))]
        mascot = MASCOTS[rng.randrange(len(MASCOTS))]
        name = "{} {} {}".format(city, mascot, serial)
        if name in used:
            continue
        used.add(name)
        kind = INSTITUTION_KINDS[rng.randrange(len(INSTITUTION_KINDS))]
        teams.append((name, kind.format(city)))
    return teams


def make_problem_titles(rng, count):
    titles = list(PROBLEM_TITLES)
    rng.shuffle(titles)
    titles = titles[:count]
    serial = 0
    while len(titles) < count:
        serial += 1
        a = TITLE_WORDS[rng.randrange(len(TITLE_WORDS))]
        b = TITLE_WORDS[rng.randrange(len(TITLE_WORDS))]
        titles.append("{} {} {}".format(a, b, serial))
    return titles


def sigmoid(x):
    if x >= 0:
        return 1.0 / (1.0 + math.exp(-x))
    e = math.exp(x)
    return e / (1.0 + e)


def calibrate_shift(strengths, difficulties, sharpness, target_share):
    """Find the offset that makes the mean solve probability hit target_share.

    Uses a sample of teams so the bisection stays cheap for huge contests.
    """
    sample = strengths if len(strengths) <= 600 else strengths[:: len(strengths) // 600]
    pairs = len(sample) * len(difficulties)
    lo, hi = -30.0, 30.0
    for _ in range(50):
        mid = (lo + hi) / 2
        total = 0.0
        for s in sample:
            for d in difficulties:
                total += sigmoid(sharpness * (s - d) + mid)
        if total / pairs < target_share:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def build_contest(args):
    """Everything both formats write: teams, problems and the runs in time order."""
    rng = random.Random(args.seed)
    duration = args.duration
    n_teams = args.teams
    n_problems = args.problems
    n_runs = args.runs

    teams = make_teams(rng, n_teams)
    titles = make_problem_titles(rng, n_problems)

    # Team strength in (0, 1): most teams are middling, a few are very strong.
    strengths = [rng.betavariate(2.0, 2.6) for _ in range(n_teams)]
    # Problem difficulties spread from easy to hard, then shuffled over the
    # letters so that A is not automatically the easiest problem.
    if n_problems == 1:
        ease_rank = [0.3]
    else:
        ease_rank = [i / (n_problems - 1) for i in range(n_problems)]
    rng.shuffle(ease_rank)
    difficulties = [0.05 + 0.9 * r for r in ease_rank]
    n_tests = [10 + rng.randrange(70) for _ in range(n_problems)]

    lang_ids = [lang[0] for lang in LANGUAGES]
    lang_weights = [lang[2] for lang in LANGUAGES]
    favourite_lang = rng.choices(lang_ids, weights=lang_weights, k=n_teams)

    # --- Who solves what, and when -------------------------------------
    # Aim for roughly 40% accepted runs, but never more than 85% of all
    # team/problem pairs solved (the rest of the runs become rejections).
    n_pairs = n_teams * n_problems
    sharpness = 9.0
    solved_target = min(0.4 * n_runs, 0.85 * n_pairs)
    shift = 0.0
    if n_pairs and n_runs:
        shift = calibrate_shift(strengths, difficulties, sharpness,
                                max(solved_target / n_pairs, 1e-6))

    rand = rng.random
    exp = math.exp
    # Per pair: solve probability, and the time it would be solved / reached.
    pair_prob = [0.0] * n_pairs
    pair_time = [0] * n_pairs       # accept time for solved pairs, start of attempts otherwise
    solved = []                     # pair indices that get accepted
    last = duration - 1
    for t in range(n_teams):
        s = strengths[t]
        pace = 1.25 - 0.5 * s       # strong teams get to every problem sooner
        base = t * n_problems
        for p in range(n_problems):
            z = sharpness * (s - difficulties[p]) + shift
            # Inline logistic; the clamp keeps exp() far from overflow.
            prob = 1.0 / (1.0 + exp(-z if z > -50.0 else 50.0)) if n_runs else 0.0
            idx = base + p
            pair_prob[idx] = prob
            x = 0.02 + ease_rank[p] * 0.8 * pace + (rand() - 0.5) * 0.2
            if x < 0.005:
                x = 0.005 + rand() * 0.02
            elif x > 0.995:
                x = 0.9 + rand() * 0.095
            pair_time[idx] = min(last, int(x * duration))
            if rand() < prob:
                solved.append(idx)

    if len(solved) > n_runs:
        solved = rng.sample(solved, n_runs)
    is_solved = bytearray(n_pairs)
    for idx in solved:
        is_solved[idx] = 1

    # --- Spread the remaining runs as rejections ------------------------
    # Harder pairs draw more wrong tries before acceptance; unsolved pairs
    # are attempted in proportion to how close the team was to solving them.
    budget = n_runs - len(solved)
    n_after = 0
    if solved and budget:
        n_after = int(round(budget * 0.01))   # rare resubmits after acceptance
    n_reject = budget - n_after
    reject_count = [0] * n_pairs
    if n_reject > 0:
        cum = []
        acc = 0.0
        for idx in range(n_pairs):
            prob = pair_prob[idx]
            if is_solved[idx]:
                acc += 0.3 + 1.5 * (1.0 - prob)
            else:
                acc += 3.0 * prob + 1e-3
            cum.append(acc)
        for idx in rng.choices(range(n_pairs), cum_weights=cum, k=n_reject):
            reject_count[idx] += 1

    # --- Build runs: parallel lists, generation order breaks time ties ---
    # Within a pair the rejections are generated before the acceptance (and
    # post-acceptance resubmits after it), so sorting by (time, generation
    # index) keeps every acceptance after its own rejections.
    run_time = []
    run_pair = []
    run_kind = []        # 0 = rejection, 1 = accepted, 2 = resubmit after acceptance
    rt_append = run_time.append
    rp_append = run_pair.append
    rk_append = run_kind.append
    for idx in range(n_pairs):
        k = reject_count[idx]
        t_mark = pair_time[idx]
        if is_solved[idx]:
            if k:
                window = int(duration * (0.02 + 0.12 * rand())) + 1
                lo = t_mark - window
                if lo < 0:
                    lo = 0
                span = t_mark - lo + 1
                for tt in sorted([lo + int(rand() * span) for _ in range(k)]):
                    rt_append(tt)
                    rp_append(idx)
                    rk_append(0)
            rt_append(t_mark)
            rp_append(idx)
            rk_append(1)
        elif k:
            # Unsolved problems are tried from the moment the team reaches
            # them until the end, so these attempts lean late.
            lo = t_mark
            if lo > last:
                lo = last
            span = last - lo + 1
            for tt in sorted([lo + int(rand() * span) for _ in range(k)]):
                rt_append(tt)
                rp_append(idx)
                rk_append(0)
    if n_after:
        for idx in rng.choices(solved, k=n_after):
            lo = pair_time[idx]
            rt_append(lo + int(rand() * (last - lo + 1)))
            rp_append(idx)
            rk_append(2)

    total = len(run_time)
    assert total == n_runs, (total, n_runs)

    # --- Verdicts for rejections ----------------------------------------
    reject_positions = [i for i in range(total) if run_kind[i] == 0]
    reject_verdicts = rng.choices(REJECT_VERDICTS, weights=REJECT_WEIGHTS,
                                  k=len(reject_positions))
    # Make sure a reasonably sized contest shows every verdict at least once,
    # so the example exercises every branch of the reader.
    if len(reject_positions) >= 50:
        present = set(reject_verdicts)
        wa_slots = [i for i, v in enumerate(reject_verdicts) if v == "WA"]
        rng.shuffle(wa_slots)
        for verdict in REJECT_VERDICTS:
            if verdict not in present and wa_slots:
                reject_verdicts[wa_slots.pop()] = verdict
    verdict_of = [None] * total
    for pos, v in zip(reject_positions, reject_verdicts):
        verdict_of[pos] = v
    for i in range(total):
        kind = run_kind[i]
        if kind == 1:
            verdict_of[i] = "OK"
        elif kind == 2:
            r = rand()
            verdict_of[i] = "OK" if r < 0.6 else ("WA" if r < 0.9 else "TL")

    # --- Sort by time (ties keep generation order) ----------------------
    shift_bits = max(1, total.bit_length())
    keys = [(run_time[i] << shift_bits) | i for i in range(total)]
    keys.sort()
    mask = (1 << shift_bits) - 1
    return SimpleNamespace(
        rand=rand, duration=duration, teams=teams, titles=titles, n_problems=n_problems,
        n_tests=n_tests, lang_ids=lang_ids, favourite_lang=favourite_lang, total=total,
        order=[key & mask for key in keys], run_time=run_time, run_pair=run_pair,
        verdict_of=verdict_of)


def generate(args):
    """The run log, in pieces."""
    c = build_contest(args)
    # The emission below draws from the same random stream that built the contest, so that
    # a seed gives the same run log as before the feed format was added.
    rand = c.rand
    duration, teams, titles, n_problems = c.duration, c.teams, c.titles, c.n_problems
    n_tests, lang_ids, favourite_lang, total = c.n_tests, c.lang_ids, c.favourite_lang, c.total
    run_time, run_pair, verdict_of = c.run_time, c.run_pair, c.verdict_of

    # --- Emit ------------------------------------------------------------
    freeze = duration - 3600 if duration >= 7200 else duration * 4 // 5
    header = [
        '<?xml version="1.0" encoding="utf-8"?>',
        '<contest id="{}" duration="{}" freeze="{}" start="{}">'.format(
            args.contest_id, duration, freeze, START_TIME),
        "<title>{}</title>".format(args.name),
        "<users>",
    ]
    for i, (name, inst) in enumerate(teams, 1):
        header.append('<user id="{}" name="{}" institution="{}"/>'.format(i, name, inst))
    header.append("</users>")
    header.append("<problems>")
    for p in range(n_problems):
        header.append('<problem id="{}" letter="{}" title="{}"/>'.format(
            p + 1, problem_letter(p), titles[p]))
    header.append("</problems>")
    header.append("<languages>")
    for lid, lname, _ in LANGUAGES:
        header.append('<language id="{}" name="{}"/>'.format(lid, lname))
    header.append("</languages>")
    header.append("<runs>")
    yield "\n".join(header) + "\n"

    n_lang = len(lang_ids)
    line_fmt = ('<run id="%d" time="%d" result="%s" user="%d" problem="%d" '
                'language="%d" score="0" memory="%d" test="%d"/>\n')
    run_id = 0
    # One join per chunk keeps writing cheap for million-run logs.
    for start in range(0, total, CHUNK_LINES):
        chunk = []
        c_append = chunk.append
        for i in c.order[start:start + CHUNK_LINES]:
            run_id += 1
            team, prob = divmod(run_pair[i], n_problems)
            verdict = verdict_of[i]
            lang = favourite_lang[team] if rand() < 0.92 else lang_ids[int(rand() * n_lang)]
            if verdict == "OK":
                memory = 256 + int(rand() ** 3 * 200000)
                test = 0
            elif verdict == "CE" or verdict == "IG":
                memory = 0
                test = 0
            else:
                memory = MEMORY_LIMIT_KB if verdict == "ML" else 256 + int(rand() ** 3 * 200000)
                # Early tests catch most wrong solutions.
                test = 1 + int(n_tests[prob] * rand() ** 2)
            c_append(line_fmt % (run_id, run_time[i], verdict, team + 1, prob + 1,
                                 lang, memory, test))
        yield "".join(chunk)
    yield "</runs>\n</contest>\n"


# The judgement type of each run log verdict in the event feed: OK is solved, CE costs no
# penalty, every other verdict a penalty.
FEED_TYPES = [
    # (id, name, penalty, solved)
    ("AC", "correct", False, True),
    ("WA", "wrong answer", True, False),
    ("TLE", "time limit exceeded", True, False),
    ("RTE", "run-time error", True, False),
    ("MLE", "memory limit exceeded", True, False),
    ("PE", "presentation error", True, False),
    ("CE", "compiler error", False, False),
    ("IG", "ignored", True, False),
]
FEED_TYPE_OF = {"OK": "AC", "WA": "WA", "TL": "TLE", "RE": "RTE", "ML": "MLE", "PE": "PE",
                "CE": "CE", "IG": "IG"}
FEED_LANGUAGES = {1: "cpp17", 2: "cpp20", 3: "java", 4: "python3", 5: "pypy3", 6: "kotlin"}
# The regions teams are grouped by, with the countries of their organisations; and a group of
# the jury's own, hidden from the boards.
FEED_REGIONS = [
    ("europe", "Europe", ["NLD", "POL", "SWE", "CZE", "FRA"]),
    ("north-america", "North America", ["USA", "CAN", "MEX"]),
    ("asia-pacific", "Asia Pacific", ["JPN", "KOR", "AUS", "SGP"]),
    ("latin-america", "Latin America", ["BRA", "ARG", "CHL"]),
]
FEED_STAFF_GROUP = ("staff", "Staff")


def relative_time(ms):
    """The contest API's relative time, H:MM:SS.mmm."""
    sign = "-" if ms < 0 else ""
    ms = abs(ms)
    seconds, millis = divmod(ms, 1000)
    minutes, seconds = divmod(seconds, 60)
    hours, minutes = divmod(minutes, 60)
    return "%s%d:%02d:%02d.%03d" % (sign, hours, minutes, seconds, millis)


def absolute_time(ms):
    """An ISO 8601 time, the contest starting at START_TIME (whole days at most)."""
    seconds, millis = divmod(ms, 1000)
    minutes, seconds = divmod(seconds, 60)
    hours, minutes = divmod(minutes, 60)
    days, hours = divmod(hours + 10, 24)
    return "2026-03-%02dT%02d:%02d:%02d.%03d+00:00" % (14 + days, hours, minutes, seconds, millis)


def generate_feed(args):
    """The same contest as the contest API's event feed (NDJSON), in pieces.

    Every submission has a judgement with its verdict's judgement type, except the last
    --pending submissions (half with a judgement still running, half with none yet). After
    the contest --rejudged submissions are judged again: their first judgement, of another
    type, is no longer current, and a new one with the run log's verdict is. Teams come from
    organisations and are grouped by region. The contest ends finalized, with its awards.

    With --frozen, the public feed of a contest whose board froze: no submission from the
    freeze on has a judgement, and the contest ends frozen, not finalized.
    """
    c = build_contest(args)
    # A stream of its own: the run log's stays as it was.
    rng = random.Random(args.seed * 7919 + 1)
    dump = lambda value: json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    cid = args.contest_id
    duration = c.duration
    freeze = 3600 if duration >= 7200 else duration - duration * 4 // 5
    out = []
    out.append(dump({"type": "contest", "id": cid, "data": {
        "id": cid, "name": args.name, "formal_name": args.name,
        "start_time": absolute_time(0), "duration": relative_time(duration * 1000),
        "scoreboard_freeze_duration": relative_time(freeze * 1000), "penalty_time": 20}}))
    # The judgement types as one collection, the "id": null form.
    out.append(dump({"type": "judgement-types", "id": None, "data": [
        {"id": tid, "name": name, "penalty": penalty, "solved": solved}
        for tid, name, penalty, solved in FEED_TYPES]}))
    out.append(dump({"type": "languages", "id": None, "data": [
        {"id": FEED_LANGUAGES[lid], "name": lname} for lid, lname, _ in LANGUAGES]}))
    for p in range(c.n_problems):
        pid = problem_letter(p).lower()
        out.append(dump({"type": "problems", "id": pid, "data": {
            "id": pid, "label": problem_letter(p), "name": c.titles[p], "ordinal": p,
            "test_data_count": c.n_tests[p]}}))
    groups = [{"id": gid, "name": gname} for gid, gname, _ in FEED_REGIONS]
    groups.append({"id": FEED_STAFF_GROUP[0], "name": FEED_STAFF_GROUP[1], "hidden": True})
    out.append(dump({"type": "groups", "id": None, "data": groups}))
    organizations = []
    for t, (name, inst) in enumerate(c.teams):
        gid, gname, countries = FEED_REGIONS[t % len(FEED_REGIONS)]
        organizations.append({"id": "org%d" % (t + 1), "name": inst.split(" ")[0] + " " + str(t + 1),
                              "formal_name": inst, "country": countries[t % len(countries)]})
    out.append(dump({"type": "organizations", "id": None, "data": organizations}))
    for t, (name, inst) in enumerate(c.teams):
        tid = str(t + 1)
        data = {"id": tid, "organization_id": "org%d" % (t + 1), "hidden": False,
                "group_ids": [FEED_REGIONS[t % len(FEED_REGIONS)][0]]}
        # Every third team is shown by its display name; the others by their name.
        if t % 3 == 2:
            data["name"] = "team%d" % (t + 1)
            data["display_name"] = name
        else:
            data["name"] = name
        out.append(dump({"type": "teams", "id": tid, "data": data}))
    # The jury's team: hidden, and it never submits.
    out.append(dump({"type": "teams", "id": "jury", "data": {
        "id": "jury", "name": "Jury", "hidden": True, "group_ids": [FEED_STAFF_GROUP[0]]}}))
    out.append(dump({"type": "state", "id": None, "data": {
        "started": absolute_time(0), "frozen": None, "ended": None, "finalized": None}}))
    yield "\n".join(out) + "\n"

    total = c.total
    pending = min(args.pending, total)
    rejudged = set(rng.sample(range(total - pending), min(args.rejudged, total - pending)))
    first_types = [t[0] for t in FEED_TYPES if t[0] != "CE"]
    submit_fmt = ('{"type":"submissions","id":"%d","data":{"id":"%d","language_id":"%s",'
                  '"problem_id":"%s","team_id":"%d","time":"%s","contest_time":"%s",'
                  '"files":[]}}\n')
    judge_fmt = ('{"type":"judgements","id":"%d","data":{"id":"%d","submission_id":"%d",'
                 '"judgement_type_id":%s,"start_contest_time":"%s","end_contest_time":%s,'
                 '"current":true}}\n')
    letters = [problem_letter(p).lower() for p in range(c.n_problems)]
    rand = rng.random
    judgement_id = 0
    redo = []
    frozen_ms = (duration - freeze) * 1000
    # What the final scoreboard holds: by team and problem, the judged submissions up to the
    # first correct one and its time; a type without penalty counts nothing.
    penalty_of = {tid: penalty for tid, _, penalty, _ in FEED_TYPES}
    cells = {}
    for start in range(0, total, CHUNK_LINES):
        chunk = []
        for position in range(start, min(total, start + CHUNK_LINES)):
            i = c.order[position]
            team, prob = divmod(c.run_pair[i], c.n_problems)
            ms = c.run_time[i] * 1000 + int(rand() * 1000)
            sid = position + 1
            chunk.append(submit_fmt % (
                sid, sid, FEED_LANGUAGES[c.favourite_lang[team]], letters[prob], team + 1,
                absolute_time(ms), relative_time(ms)))
            judged = ms + 500 + int(rand() * 20000)
            cell = cells.setdefault((team, prob), [0, None])
            if cell[1] is None:
                final_type = FEED_TYPE_OF[c.verdict_of[i]]
                if final_type == "AC":
                    cell[0] += 1
                    cell[1] = ms // 60000
                elif penalty_of[final_type]:
                    cell[0] += 1
            if args.frozen and ms >= frozen_ms:
                continue  # after the freeze: the public feed shows no judgement
            if position >= total - pending:
                if position % 2:
                    continue  # not judged yet
                judgement_id += 1
                chunk.append(judge_fmt % (judgement_id, judgement_id, sid, "null",
                                          relative_time(ms + 500), "null"))
                continue
            final = FEED_TYPE_OF[c.verdict_of[i]]
            first = final
            if position in rejudged:
                while first == final:
                    first = first_types[int(rand() * len(first_types))]
            judgement_id += 1
            chunk.append(judge_fmt % (judgement_id, judgement_id, sid, '"%s"' % first,
                                      relative_time(ms + 500), '"%s"' % relative_time(judged)))
            if position in rejudged:
                redo.append((judgement_id, sid, first, final, ms, judged))
        yield "".join(chunk)

    # The rejudging, after the contest: the old judgement is no longer current, then the new
    # one comes.
    chunk = []
    end_ms = duration * 1000 + 60000
    for old_id, sid, first, final, ms, judged in redo:
        chunk.append(dump({"type": "judgements", "id": str(old_id), "data": {
            "id": str(old_id), "submission_id": str(sid), "judgement_type_id": first,
            "start_contest_time": relative_time(ms + 500),
            "end_contest_time": relative_time(judged), "current": False}}) + "\n")
        judgement_id += 1
        chunk.append(judge_fmt % (judgement_id, judgement_id, sid, '"%s"' % final,
                                  relative_time(end_ms), '"%s"' % relative_time(end_ms + 2000)))
    if args.frozen:
        chunk.append(dump({"type": "state", "id": None, "data": {
            "started": absolute_time(0), "frozen": absolute_time(frozen_ms),
            "ended": absolute_time(duration * 1000), "thawed": None, "finalized": None,
            "end_of_updates": None}}) + "\n")
    else:
        for award in final_awards(c, cells, letters):
            chunk.append(dump({"type": "awards", "id": award["id"], "data": award}) + "\n")
        chunk.append(dump({"type": "state", "id": None, "data": {
            "started": absolute_time(0), "frozen": absolute_time(frozen_ms),
            "ended": absolute_time(duration * 1000),
            "thawed": absolute_time(duration * 1000 + 600000),
            "finalized": absolute_time(duration * 1000 + 600000),
            "end_of_updates": absolute_time(duration * 1000 + 600000)}}) + "\n")
    yield "".join(chunk)
    if args.scoreboard:
        write_scoreboard(args.scoreboard, c, cells, letters)


def final_rows(c, cells):
    """The final board: (rank, team, solved, time, last acceptance), rank by rank."""
    rows = []
    for team in range(len(c.teams)):
        solved = time = 0
        last = -1
        for prob in range(c.n_problems):
            judged, minute = cells.get((team, prob), (0, None))
            if minute is not None:
                solved += 1
                time += minute + 20 * (judged - 1)
                last = max(last, minute)
        rows.append((team, solved, time, last))
    rows.sort(key=lambda r: (-r[1], r[2], r[3], c.teams[r[0]][0]))
    ranked = []
    for place, row in enumerate(rows):
        rank = place + 1
        if place and rows[place - 1][1:] == row[1:]:
            rank = ranked[-1][0]
        ranked.append((rank,) + row)
    return ranked


def final_awards(c, cells, letters):
    """The awards a finalized contest gives: the winner, 4 gold, 4 silver and 4 bronze medals,
    and the first team to solve each problem."""
    rows = final_rows(c, cells)
    awards = []
    for award_id, citation, low, high in (("winner", "Contest winner", 1, 1),
                                         ("gold-medal", "Gold medal winner", 1, 4),
                                         ("silver-medal", "Silver medal winner", 5, 8),
                                         ("bronze-medal", "Bronze medal winner", 9, 12)):
        teams = [str(r[1] + 1) for r in rows if low <= r[0] <= high and r[2] > 0]
        awards.append({"id": award_id, "citation": citation, "team_ids": teams})
    for prob in range(c.n_problems):
        firsts = [(minute, team) for (team, p), (_, minute) in cells.items()
                  if p == prob and minute is not None]
        if not firsts:
            continue
        earliest = min(firsts)[0]
        teams = sorted(str(team + 1) for minute, team in firsts if minute == earliest)
        awards.append({"id": "first-to-solve-" + letters[prob],
                       "citation": "First to solve problem " + problem_letter(prob),
                       "team_ids": teams})
    return awards


def write_scoreboard(path, c, cells, letters):
    """The final scoreboard in the contest API's scoreboard format."""
    rows = []
    for rank, team, solved, time, _ in final_rows(c, cells):
        problems = []
        for prob in range(c.n_problems):
            judged, minute = cells.get((team, prob), (0, None))
            entry = {"problem_id": letters[prob], "num_judged": judged, "num_pending": 0,
                     "solved": minute is not None}
            if minute is not None:
                entry["time"] = minute
            problems.append(entry)
        rows.append({"rank": rank, "team_id": str(team + 1),
                     "score": {"num_solved": solved, "total_time": time}, "problems": problems})
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        json.dump({"event_id": "final", "rows": rows}, out, indent=1)
        out.write("\n")


def check_text(value, what):
    bad = FORBIDDEN_CHARS.intersection(value)
    if bad:
        raise SystemExit("error: {} must not contain {}".format(
            what, " ".join(sorted(repr(c) for c in bad))))


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description="Generate a synthetic contest run log (runlog.txt).")
    parser.add_argument("--seed", type=int, default=7,
                        help="random seed; same seed gives the same file (default 7)")
    parser.add_argument("--teams", type=int, default=40, help="number of teams (default 40)")
    parser.add_argument("--problems", type=int, default=10,
                        help="number of problems (default 10)")
    parser.add_argument("--runs", type=int, default=400,
                        help="exact number of runs to write (default 400)")
    parser.add_argument("--duration", type=int, default=18000,
                        help="contest length in seconds (default 18000)")
    parser.add_argument("--name", default=DEFAULT_NAME,
                        help='contest title (default "%s")' % DEFAULT_NAME)
    parser.add_argument("--contest-id", default=DEFAULT_CONTEST_ID,
                        help="contest id attribute (default %s)" % DEFAULT_CONTEST_ID)
    parser.add_argument("--output", default=None,
                        help="output file (default: stdout)")
    parser.add_argument("--format", choices=("runlog", "feed"), default="runlog",
                        help="a run log, or the contest API's event feed (NDJSON); "
                             "default runlog")
    parser.add_argument("--rejudged", type=int, default=None,
                        help="feed: submissions judged again after the contest "
                             "(default: one in 500, at least one)")
    parser.add_argument("--pending", type=int, default=None,
                        help="feed: the last submissions, left without a verdict "
                             "(default: one in 10000)")
    parser.add_argument("--frozen", action="store_true",
                        help="feed: the public feed of a frozen board, no judgement from the "
                             "freeze on")
    parser.add_argument("--scoreboard", default=None,
                        help="feed: also write the final scoreboard (JSON) to this file")
    args = parser.parse_args(argv)
    if args.rejudged is None:
        args.rejudged = max(1, args.runs // 500) if args.runs else 0
    if args.pending is None:
        args.pending = args.runs // 10000
    if args.rejudged < 0 or args.pending < 0:
        parser.error("--rejudged and --pending must not be negative")
    if args.teams < 1:
        parser.error("--teams must be at least 1")
    if args.problems < 1:
        parser.error("--problems must be at least 1")
    if args.runs < 0:
        parser.error("--runs must not be negative")
    if args.duration < 1:
        parser.error("--duration must be at least 1 second")
    check_text(args.name, "--name")
    check_text(args.contest_id, "--contest-id")
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    pieces = generate_feed(args) if args.format == "feed" else generate(args)
    if args.output is None:
        out = sys.stdout.buffer
        for piece in pieces:
            out.write(piece.encode("utf-8"))
        out.flush()
    else:
        with open(args.output, "w", encoding="utf-8", newline="\n") as out:
            for piece in pieces:
                out.write(piece)
    return 0


if __name__ == "__main__":
    sys.exit(main())
