#!/usr/bin/env bash
# Builds the benchmarks, starts a throw-away PostgreSQL on a private socket and runs
# the list-model benchmark (extra args: row counts, default 10000 100000 1000000).
# With --goodslist first it runs the goods-list benchmark instead (args: goods, runs);
# with --streamexport the export of a paged list (args: row counts); with --query the
# query window's first screen beside the bare paged model (args: orders, runs); with
# --stockcheck a 5,000-line stock-taking beside its bare posting (args: runs); with
# --stocktaking the whole stock-taking's start and summation (args: stock rows, runs); with
# --docquery the document overview and sales delivery detail beside the bare model (args: rows, runs); with
# --docopen the opening of every document window in both languages (args: runs, goods added); with
# --crmshare the share wizard's search and a share of 1,000 customers (args: customers, runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cmake --build build --target benchmarks

source scripts/throwaway-server.sh "shared_buffers = 256MB"

export QT_QPA_PLATFORM=offscreen
if [[ "${1:-}" == "--goodslist" ]]; then
    shift
    build/bin/bench_goodslist "$@"
elif [[ "${1:-}" == "--query" ]]; then
    shift
    build/bin/bench_query "$@"
elif [[ "${1:-}" == "--docquery" ]]; then
    shift
    build/bin/bench_docqueries "$@"
elif [[ "${1:-}" == "--stockcheck" ]]; then
    shift
    build/bin/bench_stockcheck "$@"
elif [[ "${1:-}" == "--crmshare" ]]; then
    shift
    build/bin/bench_crmshare "$@"
elif [[ "${1:-}" == "--stocktaking" ]]; then
    shift
    build/bin/bench_stocktaking "$@"
elif [[ "${1:-}" == "--docopen" ]]; then
    shift
    build/bin/bench_docopen "$@"
elif [[ "${1:-}" == "--streamexport" ]]; then
    shift
    build/bin/bench_streamexport "$@"
else
    build/bin/bench_listmodel "$@"
fi
