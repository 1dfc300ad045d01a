#!/usr/bin/env python3
"""Writes sql/account/199_trust_prints_crlf.sql: brings the default print-outs of an
upgraded set to the layout the account scripts give a new set today.

A set that already stood past a print script's version never ran that script again
when its layout changed, so it kept the layout it was made with. The written script
replaces a default print-out only where the set still holds one of the layouts the
scripts ever shipped, told by the SHA-256 of its bytes: a firm's own edited template
matches none of them and is left alone. Every earlier layout is read from the git
history of sql/account/ reachable from HEAD; run from the repository's root, once.

198_prints_refresh_defaults.sql (shipped, never rewritten) was written by this tool
before it knew the CR LF form of the layouts early scripts wrote as text: the program
runs a script line by line and ends each line with CR LF, so a set that ran such a
script through the program holds that form. The script written now carries only the
forms 198 does not, so each stored layout is recognised whatever its line ends.
"""
import hashlib
import re
import subprocess
from pathlib import Path

OUT = Path("sql/account/199_trust_prints_crlf.sql")
# Refresh scripts already shipped: the forms they recognise are not written again.
SHIPPED = [Path("sql/account/198_prints_refresh_defaults.sql")]
DIGESTS = re.compile(r"where ModuleNo = '((?:[^']|'')*)' and IsDefault = 1\s*"
                     r"and encode\(sha256\(Report\), 'hex'\) in \(([^)]*)\)")
INSERT = re.compile(
    r"insert into XTReport \(ReportName, ModuleNo, Report, IsDefault\)\s*"
    r"select '((?:[^']|'')*)', '((?:[^']|'')*)', decode\('([0-9a-fA-F]*)', 'hex'\), 1")


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True).stdout


# Earlier scripts wrote the layout as text; the program runs a script line by line and
# ends each line with CR LF, so such a layout is stored with either line ending.
INSERT_TEXT = re.compile(
    r"insert into XTReport \(ReportName, ModuleNo, Report, IsDefault\)\s*"
    r"select '((?:[^']|'')*)', '((?:[^']|'')*)', convert_to\('((?:[^']|'')*)', 'UTF8'\), 1")


def prints_in(text):
    """ModuleNo -> layout bytes of every default print-out a script inserts."""
    return {m.group(2): bytes.fromhex(m.group(3)) for m in INSERT.finditer(text)}


def earlier_prints_in(text):
    """(ModuleNo, layout bytes) of every default print-out a script inserts, in each
    form the layout may have been stored in."""
    out = [(module, layout) for module, layout in prints_in(text).items()]
    for m in INSERT_TEXT.finditer(text):
        layout = m.group(3).replace("''", "'").replace("\r\n", "\n")
        out.append((m.group(2), layout.encode("utf-8")))
        out.append((m.group(2), layout.replace("\n", "\r\n").encode("utf-8")))
    return out


def shipped_digests():
    """ModuleNo -> digests the shipped refresh scripts already recognise."""
    out = {}
    for path in SHIPPED:
        for m in DIGESTS.finditer(path.read_text(encoding="utf-8")):
            out.setdefault(m.group(1), set()).update(re.findall(r"'([0-9a-f]{64})'", m.group(2)))
    return out


def is_refresh(name):
    # The English print-outs stand beside the Chinese defaults of the same modules
    # (english_prints.py): they are no layout of those defaults, earlier or today's.
    return name.startswith("198_") or name.startswith("199_trust_prints_") or name.endswith("_english_prints.sql")


def main():
    current = {}
    for path in sorted(Path("sql/account").glob("*.sql")):
        if is_refresh(path.name):
            continue
        current.update(prints_in(path.read_text(encoding="utf-8")))

    # Each distinct script text of the history once, by its blob.
    blobs = set()
    for commit in git("rev-list", "HEAD", "--", "sql/account").decode().split():
        for row in git("ls-tree", commit, "sql/account/").decode().splitlines():
            meta, name = row.split("\t", 1)
            if name.endswith(".sql") and not is_refresh(Path(name).name):
                blobs.add(meta.split()[2])
    earlier = {}
    batch = subprocess.run(["git", "cat-file", "--batch"], input="\n".join(sorted(blobs)).encode() + b"\n",
                           check=True, capture_output=True).stdout
    pos = 0
    while pos < len(batch):
        header_end = batch.index(b"\n", pos)
        size = int(batch[pos:header_end].split()[2])
        blob = batch[header_end + 1:header_end + 1 + size]
        pos = header_end + 1 + size + 1
        if b"into XTReport" in blob:
            for module, layout in earlier_prints_in(blob.decode("utf-8")):
                earlier.setdefault(module, set()).add(layout)

    lines = ["-- The default print-outs of an upgraded set brought to today's layout, where the set",
             "-- still holds a layout the account scripts once shipped (told by the SHA-256 of its",
             "-- bytes) in a form 198_prints_refresh_defaults.sql does not know: the CR LF line ends",
             "-- of a layout an early script wrote as text, as the program ran it. A firm's own",
             "-- edited template is kept. Written by tools/templates/refresh_default_prints.py from",
             "-- the scripts' history."]
    known = shipped_digests()
    for module in sorted(current):
        old = sorted(d for d in (hashlib.sha256(x).hexdigest() for x in earlier.get(module, set()) if x != current[module])
                     if d not in known.get(module, set()))
        if not old:
            continue
        digests = ", ".join(f"'{d}'" for d in old)
        lines += [f"update XTReport set Report = decode('{current[module].hex()}', 'hex')",
                  f"where ModuleNo = '{module}' and IsDefault = 1",
                  f"  and encode(sha256(Report), 'hex') in ({digests})",
                  "GO"]
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
