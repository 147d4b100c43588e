#!/usr/bin/env python3
"""Sets one build's benchmarks against another's, run alternately.

    bench/compare-builds.py OLD_TREE NEW_TREE BENCHMARK BASELINE FILTER [--pairs N] [-- ARGS...]

OLD_TREE and NEW_TREE are source trees (git worktrees) each with its
build-release folder; BENCHMARK is the benchmark's path in that folder
(bench/engine_bench, bench/editor/editor_bench); BASELINE the benchmark
each figure is divided by in the same run; FILTER the --benchmark_filter;
ARGS go to the benchmark as they are (repetitions, minimum time). Each run
starts in its own tree (the window benchmarks read Pic from there), with
QT_QPA_PLATFORM=offscreen. The two builds run one after the other, the
order alternating from pair to pair, so that a machine that slows down or
speeds up weighs on both alike.

For every benchmark it prints the median over the runs of its CPU time
over the baseline's (each run's median of its repetitions), for the old
and the new build, and new/old taken pair by pair: the median, the
quartiles and the range.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile


def run(tree, benchmark, filt, args, out):
    cmd = [os.path.join(tree, 'build-release', benchmark), '--benchmark_filter=' + filt,
           '--benchmark_out=' + out, '--benchmark_out_format=json',
           '--benchmark_enable_random_interleaving=true',
           '--benchmark_report_aggregates_only=true'] + args
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    result = subprocess.run(cmd, cwd=tree, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f'{cmd[0]} failed:\n{result.stderr}')
    with open(out) as f:
        data = json.load(f)
    scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}
    medians = {}
    single = {}  # a run without repetitions reports no median
    for b in data['benchmarks']:
        ms = b['cpu_time'] * scale[b['time_unit']]
        if b.get('aggregate_name') == 'median':
            medians[b['run_name']] = ms
        elif b.get('run_type') == 'iteration':
            single[b['run_name']] = ms
    return {**single, **medians}


def spread(xs):
    quartiles = statistics.quantiles(xs, n=4) if len(xs) > 1 else [xs[0]] * 3
    return (f'{statistics.median(xs):.4g} (quartiles {quartiles[0]:.4g}-{quartiles[2]:.4g}, '
            f'range {min(xs):.4g}-{max(xs):.4g})')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('old')
    parser.add_argument('new')
    parser.add_argument('benchmark')
    parser.add_argument('baseline')
    parser.add_argument('filter')
    parser.add_argument('--pairs', type=int, default=10)
    argv = sys.argv[1:]
    passed = argv[argv.index('--') + 1:] if '--' in argv else []
    options = parser.parse_args(argv[:argv.index('--')] if '--' in argv else argv)
    options.args = passed

    runs = {'old': [], 'new': []}
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, 'run.json')
        for pair in range(options.pairs):
            for which in (('old', 'new') if pair % 2 == 0 else ('new', 'old')):
                tree = options.old if which == 'old' else options.new
                runs[which].append(run(tree, options.benchmark, options.filter, options.args, out))
            print(f'pair {pair + 1} of {options.pairs}', file=sys.stderr)

    base = options.baseline
    print(f'{options.pairs} pairs; each figure: CPU time / {base} of the same run')
    for which in ('old', 'new'):
        print(f'{base} CPU ms, {which}: {spread([r[base] for r in runs[which]])}')
    for name in sorted(runs['new'][0]):
        if name == base:
            continue
        old = [r[name] / r[base] for r in runs['old']]
        new = [r[name] / r[base] for r in runs['new']]
        print(name)
        print(f'  old: {spread(old)}')
        print(f'  new: {spread(new)}')
        print(f'  new/old: {spread([n / o for o, n in zip(old, new)])}')


if __name__ == '__main__':
    main()
