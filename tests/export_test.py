#!/usr/bin/env python3
"""The exports end to end: --format csv, json, table and html and --history at several
moments of the example contest, each output read back with a real parser (the csv and json
modules, xmllint and ElementTree for the HTML page and the SVG chart), and the formats held
against each other and against the screen. Then a run log with hostile names, and files
that cannot be written.

    export_test.py PROGRAM EXAMPLE_RUNLOG [--xmllint PATH] [--emulator COMMAND...]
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

from program_checks import check, columns, failures, Program



def cell_text(problem):
    """The screen's text of a problem entry of the JSON rows; empty for an untouched one."""
    if problem["solved"]:
        return "+" + (str(problem["rejections"]) if problem["rejections"] else "")
    return "-%d" % problem["rejections"] if problem["rejections"] else ""


def check_json(data, moment, teams, labels):
    check(set(data) == {"title", "lengthMinutes", "moment", "problems", "rows"},
          "%s: JSON keys %s" % (moment, sorted(data)))
    check(data["title"] == "Northern Regional Contest 2026", "%s: title" % moment)
    check(data["lengthMinutes"] == 300, "%s: length" % moment)
    check([p["label"] for p in data["problems"]] == labels, "%s: labels" % moment)
    rows = data["rows"]
    check(len(rows) == teams, "%s: %d rows" % (moment, len(rows)))
    for place, row in enumerate(rows):
        problems = row["problems"]
        check(len(problems) == len(labels), "%s: a row of %d problems" % (moment, len(problems)))
        solved = [p for p in problems if p["solved"]]
        check(row["solved"] == len(solved), "%s: %s solved" % (moment, row["team"]))
        penalty = sum(p["minute"] + 20 * p["rejections"] for p in solved)
        check(row["penalty"] == penalty, "%s: %s penalty" % (moment, row["team"]))
        check(all(p["minute"] is None for p in problems if not p["solved"]),
              "%s: a minute for an unsolved problem" % moment)
        if place == 0:
            check(row["rank"] == 1, "%s: the first rank" % moment)
        else:
            before = rows[place - 1]
            tied = (before["solved"], before["penalty"]) == (row["solved"], row["penalty"])
            expected = before["rank"] if tied else place + 1
            check(row["rank"] == expected, "%s: rank of %s" % (moment, row["team"]))
            check((before["solved"], -before["penalty"]) >= (row["solved"], -row["penalty"]),
                  "%s: board order at %s" % (moment, row["team"]))
    # A run log holds its whole contest: nothing is pending, every rank is final, each first
    # solve is settled at once, and at the end the medals (4, 4, 4) and the winner by rank, to
    # teams with a solve.
    at_end = data["moment"]["runs"] == 400
    for row in rows:
        check(row["bestRank"] == row["worstRank"] == row["rank"], "%s: possible ranks" % moment)
        check(all(p["pending"] == 0 for p in row["problems"]), "%s: a pending cell" % moment)
        medal = (None if not at_end or row["solved"] == 0 or row["rank"] > 12 else
                 ("gold", "silver", "bronze")[(row["rank"] - 1) // 4] + "-medal")
        expected = ([medal] if medal else []) + (["winner"] if medal and row["rank"] == 1 else [])
        expected += ["first-to-solve"] * sum(p["firstToSolve"] for p in row["problems"])
        check([a["kind"] for a in row["awards"]] == expected,
              "%s: awards of %s: %s" % (moment, row["team"], row["awards"]))
        check([a["problem"] for a in row["awards"] if a["kind"] == "first-to-solve"] ==
              [label for label, p in zip(labels, row["problems"]) if p["firstToSolve"]],
              "%s: first solves of %s" % (moment, row["team"]))
    for index in range(len(labels)):
        firsts = [row for row in rows if row["problems"][index]["firstToSolve"]]
        solvers = [row["problems"][index]["minute"] for row in rows if row["problems"][index]["solved"]]
        check(len(firsts) == (1 if solvers else 0), "%s: first solvers of %s" % (moment, labels[index]))
        if firsts:
            check(firsts[0]["problems"][index]["minute"] == min(solvers),
                  "%s: the first to solve %s is not the earliest" % (moment, labels[index]))


def check_csv(raw, data, moment, labels):
    check(raw.count(b"\n") == raw.count(b"\r\n") and raw.endswith(b"\r\n"),
          "%s: CSV lines must end in CR LF" % moment)
    records = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
    check(records[0] == ["rank", "team", "solved", "penalty"] + labels + ["awards"],
          "%s: CSV header" % moment)
    expected = [[str(row["rank"]), row["team"], str(row["solved"]), str(row["penalty"])] +
                [cell_text(p) for p in row["problems"]] +
                ["; ".join(award["title"] for award in row["awards"])] for row in data["rows"]]
    check(records[1:] == expected, "%s: CSV rows differ from the JSON rows" % moment)


def check_table(raw, data, moment):
    lines = raw.decode("utf-8").split("\n")
    check(lines[-1] == "", "%s: the table ends in a line end" % moment)
    lines = lines[:-1]
    header = "Northern Regional Contest 2026, minute %d of 300, %d run%s" % (
        data["moment"]["minute"], data["moment"]["runs"], "" if data["moment"]["runs"] == 1 else "s")
    check(lines[0] == header, "%s: table header %r" % (moment, lines[0]))
    check(lines[1] == "", "%s: a blank line after the header" % moment)
    table = lines[2:]
    check(len(table) == len(data["rows"]) + 1, "%s: %d table lines" % (moment, len(table)))
    widths = {columns(line) for line in table}
    check(len(widths) == 1, "%s: table lines of widths %s" % (moment, sorted(widths)))
    team_column = table[0].index("Team")
    rank_width = len(str(data["rows"][-1]["rank"])) if data["rows"] else 1
    for line, row in zip(table[1:], data["rows"]):
        check(line[:rank_width] == str(row["rank"]).rjust(rank_width), "%s: rank in %r" % (moment, line))
        name = row["team"]
        check(line[team_column:team_column + len(name)] == name, "%s: name in %r" % (moment, line))
        rest = line[team_column + len(name):].split()
        cells = [cell_text(p) or "." for p in row["problems"]]
        check(rest == cells + [str(row["solved"]), str(row["penalty"])],
              "%s: cells of %r" % (moment, line))


def check_screen(raw, data, moment):
    """The screen's rows: rank, then the name, the cells, the solved count and the penalty."""
    rows = []
    # The Windows console's screens end their lines in CR LF; the exports' bytes are the same
    # everywhere.
    for line in raw.decode("utf-8").replace("\r\n", "\n").split("\n"):
        match = re.match(r"^ *(\d+) .* (\d+) +(\d+)$", line)
        if match and len(line) > 40:
            rows.append((int(match.group(1)), int(match.group(2)), int(match.group(3))))
    expected = [(row["rank"], row["solved"], row["penalty"]) for row in data["rows"]]
    check(rows == expected, "%s: the screen's rows differ from the JSON rows" % moment)


def xml_tree(raw, what, xmllint, html=False):
    if xmllint:
        for mode in (["--html"] if html else []) + [None]:
            args = [xmllint, "--noout"] + ([mode] if mode else []) + ["-"]
            done = subprocess.run(args, input=raw, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            check(done.returncode == 0 and not done.stderr,
                  "%s: xmllint %s: %s" % (what, mode or "", done.stderr.decode("utf-8", "replace")))
    try:
        return ElementTree.fromstring(raw)
    except ElementTree.ParseError as error:
        check(False, "%s: not well-formed: %s" % (what, error))
        return None


def texts_of(element):
    return "".join(element.itertext())


def check_html(raw, data, moment, xmllint):
    root = xml_tree(raw, moment + " HTML", xmllint, html=True)
    if root is None:
        return
    check(raw.decode("utf-8").startswith("<!DOCTYPE html>"), "%s: doctype" % moment)
    metas = root.findall("./head/meta")
    check(any(m.get("name") == "viewport" for m in metas), "%s: viewport" % moment)
    check(any(m.get("charset") == "utf-8" for m in metas), "%s: charset" % moment)
    check(not root.findall(".//script") and not root.findall(".//link") and not root.findall(".//img"),
          "%s: the page must stand alone" % moment)
    body_rows = root.findall("./body/div/table/tbody/tr")
    check(len(body_rows) == len(data["rows"]), "%s: %d HTML rows" % (moment, len(body_rows)))
    for tr, row in zip(body_rows, data["rows"]):
        cells = tr.findall("td")
        check(texts_of(cells[0]) == str(row["rank"]) and texts_of(cells[1]) == row["team"],
              "%s: HTML row of %s" % (moment, row["team"]))
        for td, problem in zip(cells[2:-2], row["problems"]):
            classes = (td.get("class") or "").split()
            check(texts_of(td) == cell_text(problem), "%s: HTML cell of %s" % (moment, row["team"]))
            check(("ok" in classes) == problem["solved"] and ("first" in classes) == problem["firstToSolve"]
                  and ("no" in classes) == (not problem["solved"] and problem["rejections"] > 0),
                  "%s: HTML cell classes %s of %s" % (moment, classes, row["team"]))


def svg_names(svg_root):
    ns = "{http://www.w3.org/2000/svg}"
    labels = [texts_of(t) for t in svg_root.iter(ns + "text") if re.match(r"^\d+\. ", texts_of(t))]
    lines = [p for p in svg_root.iter(ns + "path") if p.get("stroke") and p.get("fill") is None]
    return labels, lines


def check_history(program, runlog, work, data_at_end, xmllint):
    for top in (None, 5, 100):
        path = os.path.join(work, "history.svg")
        args = [runlog, "--history", path] + (["--top", str(top)] if top else [])
        out = program.output(*args)
        check(out == b"", "--history alone writes nothing to standard output")
        with open(path, "rb") as svg:
            raw = svg.read()
        root = xml_tree(raw, "history --top %s" % top, xmllint)
        if root is None:
            continue
        wanted = min(top or 10, len(data_at_end["rows"]))
        labels, lines = svg_names(root)
        expected = ["%d. %s" % (row["rank"], row["team"]) for row in data_at_end["rows"][:wanted]]
        check(labels == expected, "history --top %s: names %s" % (top, labels[:3]))
        check(len(lines) == wanted, "history --top %s: %d lines" % (top, len(lines)))
        check(len({line.get("stroke") for line in lines}) == min(wanted, 20),
              "history --top %s: colours" % top)
        check(not [f for f in os.listdir(work) if f.endswith(".tmp")], "a temporary file left")


def write_hostile_runlog(example, path):
    with open(example, "rb") as source:
        text = source.read()
    replacements = {
        b"MSU Bears": b"<script>alert('x')</script> & co",
        b"Brno Dragons": b"Brno, Dragons",
        b"Lund Lynx": b"Lund\x01\x1b[2J Lynx",
        b"Uppsala Runes": b"Uppsala \xff\xfe Runes",
        b"ITMO Lambda": "ITMO \u202eadbmaL".encode("utf-8"),
        b"Northern Regional Contest 2026": b"Cup & \x07 \xff",
        # What a spreadsheet takes for a formula, and C1 controls (U+009B is ESC [ to a
        # terminal; U+0085 a line end to some).
        b"Karelia Lakes": b"=1+2 Karelia",
        b"Copenhagen Comets": b"-Copenhagen",
        b"Warsaw Eagles": b"@Warsaw",
        b"Helsinki Northern Lights": b"+Helsinki",
        b"HSE Code Masters": b"\tHSE",
        b"Oxford Quills": "Oxford\u009b2J \u0085Quills".encode("utf-8"),
    }
    for old, new in replacements.items():
        text = text.replace(old, new)
    with open(path, "wb") as target:
        target.write(text)


FORMULAS = ["=1+2 Karelia", "-Copenhagen", "@Warsaw", "+Helsinki", "\tHSE"]


def read_from_terminal(program, args):
    """Standard output when it is a terminal (a pseudo-terminal of the test's own)."""
    import pty
    leader, follower = pty.openpty()
    done = subprocess.Popen(program.command + list(args), stdin=subprocess.DEVNULL,
                            stdout=follower, stderr=subprocess.PIPE)
    os.close(follower)
    chunks = []
    while True:
        try:
            chunk = os.read(leader, 65536)
        except OSError:  # the terminal is gone with its last writer
            break
        if not chunk:
            break
        chunks.append(chunk)
    os.close(leader)
    err = done.stderr.read()
    done.stderr.close()
    status = done.wait(timeout=120)
    check(status == 0 and not err, "%s to a terminal: status %d, %r" % (" ".join(args), status, err))
    return b"".join(chunks)


def check_hostile(program, example, work, xmllint):
    runlog = os.path.join(work, "hostile.txt")
    write_hostile_runlog(example, runlog)
    names = {"<script>alert('x')</script> & co", "Brno, Dragons", "Lund\x01\x1b[2J Lynx",
             "Uppsala \ufffd\ufffd Runes", "ITMO \u202eadbmaL", "Oxford\u009b2J \u0085Quills"}
    raw_json = program.output("--format", "json", runlog)
    data = json.loads(raw_json.decode("utf-8"))
    check(data["title"] == "Cup & \x07 \ufffd", "hostile: JSON title %r" % data["title"])
    check(names | set(FORMULAS) <= {row["team"] for row in data["rows"]}, "hostile: JSON names")
    # Every control (C0, DEL, C1) and bidirectional control escaped, wherever it goes.
    text = raw_json.decode("utf-8")
    check(not re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]", text),
          "hostile: a control character as it is in the JSON")
    check("\\u009b" in text and "\\u202e" in text, "hostile: JSON escapes \\u009b, \\u202e")
    raw = program.output("--format", "csv", runlog)
    records = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
    csv_names = {record[1] for record in records[1:]}
    check(names <= csv_names, "hostile: CSV names")
    # A name a spreadsheet would run as a formula comes with a "'" in front; --csv-raw gives
    # the data as it is.
    check({"'" + name for name in FORMULAS} <= csv_names,
          "hostile: CSV formulas not guarded: %s" % sorted(n for n in csv_names if n[:1] in "=-@+\t'"))
    check(all(cell[:1] != "'" for record in records[1:] for cell in record[4:]),
          "hostile: a CSV cell guarded")
    raw_csv = program.output("--format", "csv", "--csv-raw", runlog)
    records = list(csv.reader(io.StringIO(raw_csv.decode("utf-8"), newline="")))
    check(names | set(FORMULAS) <= {record[1] for record in records[1:]}, "hostile: --csv-raw names")
    if not program.emulated:
        # To a terminal, CSV and HTML mask as the table does: nothing that a terminal acts on.
        for fmt in ("csv", "html"):
            shown = read_from_terminal(program, ["--format", fmt, runlog]).decode("utf-8")
            check(not re.search("[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f\u202a-\u202e]", shown),
                  "hostile: a control character in the %s to a terminal" % fmt)
            check("Lund??[2J Lynx" in shown and "ITMO ???adbmaL" in shown,
                  "hostile: the %s to a terminal does not mask as the table" % fmt)
    table = program.output("--format", "table", runlog).decode("utf-8")
    check("\x1b" not in table and "\x01" not in table and "\x07" not in table and "\u202e" not in table,
          "hostile: control characters in the table")
    lines = table.split("\n")[2:-1]
    check(len({columns(line) for line in lines}) == 1, "hostile: the table's lines differ in width")
    root = xml_tree(program.output("--format", "html", runlog), "hostile HTML", xmllint, html=True)
    if root is not None:
        shown = {texts_of(td) for td in root.iter("td") if td.get("class") == "team"}
        check("<script>alert('x')</script> & co" in shown and "Lund\ufffd\ufffd[2J Lynx" in shown,
              "hostile: HTML names %s" % sorted(shown)[:5])
        check(not root.findall(".//script"), "hostile: a script element in the page")
    svg = os.path.join(work, "hostile.svg")
    program.output("--history", svg, "--top", "40", runlog)
    with open(svg, "rb") as chart:
        root = xml_tree(chart.read(), "hostile SVG", xmllint)
    if root is not None:
        labels, _ = svg_names(root)
        check(any(label.endswith("<script>alert('x')</script> & co") for label in labels),
              "hostile: SVG names")


def check_failures(program, runlog, work):
    missing = os.path.join(work, "no-such-dir", "c.svg")
    status, out, err = program.run("--history", missing, runlog)
    check(status == 1 and err.startswith("standings: cannot write '%s': " % missing)
          and err.count("\n") == 1, "unwritable chart: status %d, %r" % (status, err))
    check(not os.path.exists(os.path.dirname(missing)), "unwritable chart: something was made")

    directory = os.path.join(work, "taken.svg")
    os.mkdir(directory)
    status, out, err = program.run("--history", directory, runlog)
    check(status == 1 and err.startswith("standings: cannot write '%s': " % directory),
          "a directory in the way: status %d, %r" % (status, err))
    check(os.path.isdir(directory) and not [f for f in os.listdir(work) if ".tmp" in f],
          "a directory in the way: changed, or a temporary file left")

    # A name beyond ASCII (on Windows it takes the wide calls), with a space in it.
    cyrillic = os.path.join(work, "Курс контеста.svg")
    program.output("--history", cyrillic, runlog)
    check(os.path.isfile(cyrillic) and not [f for f in os.listdir(work) if ".tmp" in f],
          "a chart named in Cyrillic: missing, or a temporary file left")

    existing = os.path.join(work, "existing.svg")
    with open(existing, "w") as old:
        old.write("old")
    program.output("--history", existing, runlog)
    with open(existing, "rb") as new:
        check(new.read().startswith(b"<?xml"), "an existing chart is replaced")

    # The chart and the standings in one run, the chart failing: the standings still come.
    status, out, err = program.run("--format", "csv", "--history", missing, runlog)
    check(status == 1 and out.startswith(b"rank,team"), "chart failing beside a CSV: status %d" % status)

    for args, message in ((["--format", "xml"], "unknown format 'xml' for '--format'"),
                          (["--history"], "option '--history' needs a value"),
                          (["--top", "5"], "'--top' needs '--history'")):
        status, out, err = program.run(*([runlog] + args))
        check(status == 2 and err.startswith("standings: " + message) and out == b"",
              "%s: status %d, %r" % (" ".join(args), status, err))

    if os.path.exists("/dev/full") and not program.emulated:
        with open("/dev/full", "wb") as full:
            done = subprocess.run(program.command + ["--format", "html", runlog],
                                  stdout=full, stderr=subprocess.PIPE, timeout=120)
        check(done.returncode == 1 and done.stderr.startswith(b"standings: cannot write the standings: "),
              "a full device: status %d, %r" % (done.returncode, done.stderr))


def check_diff(program, runlog):
    """--diff A B read back by the CSV and JSON parsers, each team's figures against the
    exports of A and B alone; --top N the largest moves; the text lined up."""
    pairs = [(["--at", "1:00"], ["--at", "end"], "1:00", "end"),
             (["--runs", "100"], ["--at", "3:00"], "runs:100", "3:00"),
             (["--at", "end"], ["--runs", "0"], "end", "runs:0")]
    for at_a, at_b, a, b in pairs:
        name = "--diff %s %s" % (a, b)
        by_team = []
        for moment in (at_a, at_b):
            rows = json.loads(program.output("--format", "json", *moment, runlog))["rows"]
            by_team.append({row["team"]: row for row in rows})
        order_b = [row["team"] for row in
                   json.loads(program.output("--format", "json", *at_b, runlog))["rows"]]
        data = json.loads(program.output("--diff", a, b, "--format", "json", runlog))
        check(set(data) == {"title", "lengthMinutes", "a", "b", "rows"}, "%s: JSON keys" % name)
        check([row["team"] for row in data["rows"]] == order_b, "%s: not in B's order" % name)
        for row in data["rows"]:
            for side, teams in zip(("a", "b"), by_team):
                alone = teams[row["team"]]
                check(row[side] == {"rank": alone["rank"], "solved": alone["solved"],
                                    "penalty": alone["penalty"]},
                      "%s: %s at %s: %s" % (name, row["team"], side, row[side]))
            check(row["move"] == row["a"]["rank"] - row["b"]["rank"], "%s: move" % name)
        raw = program.output("--diff", a, b, "--format", "csv", runlog)
        check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""),
              "%s: CSV lines end in CR LF" % name)
        records = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
        check(records[0] == ["team", "rankA", "solvedA", "penaltyA", "rankB", "solvedB",
                             "penaltyB", "move"], "%s: CSV header %s" % (name, records[0]))
        check([[row["team"]] + [str(row[s][k]) for s in "ab" for k in ("rank", "solved", "penalty")] +
               [str(row["move"])] for row in data["rows"]] == records[1:],
              "%s: CSV and JSON differ" % name)
        top = json.loads(program.output("--diff", a, b, "--top", "5", "--format", "json",
                                        runlog))["rows"]
        sizes = [abs(row["move"]) for row in top]
        check(len(top) == min(5, len(data["rows"])) and sizes == sorted(sizes, reverse=True)
              and sizes[0] == max(abs(row["move"]) for row in data["rows"]),
              "%s --top 5: not the largest moves: %s" % (name, sizes))
        lines = program.output("--diff", a, b, runlog).decode("utf-8").split("\n")
        check(lines[-1] == "" and len(lines) == 3 + len(data["rows"]) + 1,
              "%s: text lines %d" % (name, len(lines)))
        widths = {columns(line) for line in lines[2:-1]}
        check(len(widths) == 1, "%s: text rows of widths %s" % (name, sorted(widths)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("runlog")
    parser.add_argument("--xmllint")
    parser.add_argument("--emulator", nargs="+")
    options = parser.parse_args()
    program = Program(options.program, options.emulator)
    runlog = os.path.abspath(options.runlog)
    labels = list("ABCDEFGHIJ")
    work = tempfile.mkdtemp(prefix="standings-export-")
    try:
        moments = [["--at", "0"], ["--at", "1:30"], ["--runs", "100"], ["--at", "end"], []]
        data_at_end = None
        for moment in moments:
            name = " ".join(moment) or "(the end)"
            data = json.loads(program.output("--format", "json", *moment, runlog).decode("utf-8"))
            check_json(data, name, 40, labels)
            if moment == ["--runs", "100"]:
                check(data["moment"]["runs"] == 100, "--runs 100: runs")
            if moment in ([], ["--at", "end"]):
                check(data["moment"] == {"minute": 300, "runs": 400}, "%s: moment" % name)
                data_at_end = data
            if moment == ["--at", "0"]:
                check(all(row["solved"] == 0 for row in data["rows"]), "--at 0: nothing solved")
            check_csv(program.output("--format", "csv", *moment, runlog), data, name, labels)
            check_table(program.output("--format", "table", *moment, runlog), data, name)
            check_html(program.output("--format", "html", *moment, runlog), data, name, options.xmllint)
            screen = program.output("--format", "screen", *moment, runlog)
            if moment:
                check(screen == program.output(*moment, runlog), "%s: --format screen differs" % name)
            check_screen(screen, data, name)
        check_history(program, runlog, work, data_at_end, options.xmllint)
        check_diff(program, runlog)
        check_hostile(program, options.runlog, work, options.xmllint)
        check_failures(program, runlog, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
