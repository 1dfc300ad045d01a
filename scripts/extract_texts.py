#!/usr/bin/env python3
"""Collects every double-quoted text holding Chinese from the design documents, in
order of first appearance, one per line. Its output is the source list from which
engine/translations/zh_en.tsv was authored; run once, kept for reference."""
import re
import sys
from pathlib import Path

CHINESE = re.compile(r'[\u3400-\u9fff\uf900-\ufaff]')
QUOTED = re.compile(r'"([^"\n]*)"')


def main():
    src = Path(sys.argv[1])  # folder of the design documents (*.md, read in name order)
    out = Path(sys.argv[2] if len(sys.argv) > 2 else 'engine/translations/source_texts.txt')
    seen, texts = set(), []
    for doc in sorted(src.glob('*.md')):
        for line in doc.read_text(encoding='utf-8').splitlines():
            for m in QUOTED.finditer(line):
                t = m.group(1)
                if CHINESE.search(t) and t not in seen:
                    seen.add(t)
                    texts.append(t)
    out.write_text(''.join(t + '\n' for t in texts), encoding='utf-8')
    print(f'{len(texts)} texts written to {out}')


if __name__ == '__main__':
    main()
