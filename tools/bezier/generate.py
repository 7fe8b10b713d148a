#!/usr/bin/env python3
"""Regenerates every generated file of the conversion kernels (bezier/generated/).

  python3 tools/bezier/generate.py            write the files into the repository
  python3 tools/bezier/generate.py --out DIR  write them under DIR instead
  python3 tools/bezier/generate.py --check    generate into a temporary directory and exit 1
                                              if any committed file differs or is missing

The single-precision family (float_family.files(): {path relative to the repository root:
text}) is written here; the double-precision family has its own command, double_family.py,
which this command runs after it with the same --check flag (not with --out). Every kernel is
checked exactly (W.A = I) before it is emitted. Files are written to a temporary name and
renamed.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
# The check runs from the test suite, possibly on a read-only source tree: write no byte code.
sys.dont_write_bytecode = True

import float_family  # noqa: E402

DOUBLE_COMMAND = os.path.join(HERE, 'double_family.py')


def run_double_family(check):
    if not os.path.exists(DOUBLE_COMMAND):
        return 0
    cmd = [sys.executable, '-B', DOUBLE_COMMAND] + (['--check'] if check else [])
    return subprocess.call(cmd, cwd=ROOT)


def write(root, files):
    for rel, text in sorted(files.items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix='.gen-')
        with os.fdopen(fd, 'w', newline='\n') as f:
            f.write(text)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', help='write under this directory instead of the repository')
    ap.add_argument('--check', action='store_true',
                    help='compare freshly generated files with the committed ones')
    args = ap.parse_args()
    files = float_family.files()
    if args.check:
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, files)
            stale = []
            for rel in sorted(files):
                with open(os.path.join(tmp, rel), encoding='utf-8') as f:
                    fresh = f.read()
                try:
                    with open(os.path.join(ROOT, rel), encoding='utf-8') as f:
                        committed = f.read()
                except OSError:
                    committed = None
                if committed != fresh:
                    stale.append(rel)
        for rel in stale:
            print('out of date: %s' % rel)
        if stale:
            print('run: python3 tools/bezier/generate.py')
            return 1
        print('%d generated files up to date' % len(files))
        return run_double_family(check=True)
    write(args.out or ROOT, files)
    return 0 if args.out else run_double_family(check=False)


if __name__ == '__main__':
    sys.exit(main())
