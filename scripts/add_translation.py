#!/usr/bin/env python3
"""Adds Chinese/English pairs to the translation table, before its closing empty pairs.

    scripts/add_translation.py 中文 English [中文 English ...]
    scripts/add_translation.py -f pairs.tsv      (lines of "中文<TAB>English")

A Chinese text that already has a pair is reported and left alone: the first pair
of a text is the one that counts."""
import sys
from pathlib import Path

TABLE = Path(__file__).resolve().parent.parent / 'engine' / 'translations' / 'zh_en.tsv'


def main():
    args = sys.argv[1:]
    if args[:1] == ['-f']:
        pairs = [l.rstrip('\n').split('\t', 1) for l in Path(args[1]).read_text(encoding='utf-8').splitlines() if l.strip()]
    else:
        if len(args) % 2:
            sys.exit('give pairs: Chinese English ...')
        pairs = [args[i:i + 2] for i in range(0, len(args), 2)]
    lines = TABLE.read_text(encoding='utf-8').rstrip('\n').split('\n')
    have = {l.split('\t', 1)[0] for l in lines if not l.startswith('#')}
    end = len(lines)
    while end > 0 and lines[end - 1] == '\t':
        end -= 1
    new = []
    for zh, en in pairs:
        if zh in have:
            print(f'already paired: {zh}')
            continue
        if not en.strip():
            sys.exit(f'empty English for {zh}')
        have.add(zh)
        new.append(f'{zh}\t{en}')
    lines[end:end] = new
    TABLE.write_text('\n'.join(lines) + '\n', encoding='utf-8')
    print(f'{len(new)} pairs added')


if __name__ == '__main__':
    main()
