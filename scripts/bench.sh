#!/usr/bin/env bash
# Builds the benchmarks, starts a throw-away PostgreSQL on a private socket and runs
# them. Without arguments every benchmark runs, in three whole runs (BENCH_RUNS) taken
# in turn: each run takes every benchmark once, in the same order, so that a drift of
# the machine's load spreads over all of them alike. Each measure's row in
# docs/benchmarks.md is that of the run whose ratio is the median, with the ratios'
# least and greatest and each run's load beside it (scripts/bench_table.py, which also
# judges the speed targets); the last run's whole output of each benchmark goes below
# the table. With --table only the benchmarks the speed targets judge run, the same
# way. With a benchmark's option first only that one runs, once, its arguments after it:
#   --listmodel     the paged list model (row counts, default 10000 100000 1000000)
#   --goodslist     the goods list window (goods, runs)
#   --streamexport  the export of a paged list (row counts)
#   --query         the query window's first screen beside the bare paged model (orders, runs)
#   --stockcheck    a 5,000-line stock-taking beside its bare posting (runs)
#   --stocktaking   the whole stock-taking's start and summation (stock rows, runs)
#   --document      a 50-line goods received saved and audited (runs)
#   --dataset       appends to a data set (row counts)
#   --reports       report rows to PDF and rows to .xlsx (detail rows, export rows)
#   --translation   translation lookups
#   --clerks        the server's processor time per document of sixteen clerks and of one, the pgbench
#                   script's beside them (rounds, documents per connection, connections)
#   --docquery      the document overview, sales delivery detail, mobile sales summary and account
#                   detail beside the bare model (rows, runs)
#   --analysis      the stock movement detail and summary beside the bare model (lines, runs)
#   --detailpaging  the goods-received detail's first screen at 10^4..10^6 lines beside a bare keyset page,
#                   its summary's sort and footer beside the same statements run bare (runs, lines...)
#   --docopen       the opening of every document window in both languages (runs, goods added)
#   --systemlog     the log viewer over 10^6 rows: first screen, a filter, a clear of 10^5 rows
#   --crmshare      the share wizard's search and a share of 1,000 customers (customers, runs)
#   --import        base-data import of goods from .xlsx beside the workbook read and one COPY (goods, runs)
#   --pdaprint      the print server under 1,000 connections: until a valid request prints (connections, runs)
#   --reset         the system reset of the demonstration set grown to 10^5 documents (documents, runs)
#   --clientmanage  the customer progress window's first screen beside the bare model (customers, runs)
#   --cardlist      the paged card list's first screen in English beside the same in Chinese (cards, runs)
#   --bom           the bill-of-materials tree beside the bare recursive query (goods, runs)
#   --dayclose      the daily close of counter lines beside a set-based close of the same documents (sales, runs)
#   --mrp           MRP requirements and the demand integration over 10^4 goods beside their floors (runs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cmake --build build --target benchmarks

source scripts/throwaway-server.sh "shared_buffers = 256MB" "max_connections = 100"

export QT_QPA_PLATFORM=offscreen
table_only=0
case "${1:-}" in
    --table) table_only=1; shift ;;
esac
if [[ $# -gt 0 ]]; then
    option="$1"
    shift
    case "$option" in
        --listmodel|--goodslist|--streamexport|--query|--stockcheck|--stocktaking|--document|--dataset|--reports|--translation)
            exec "build/bin/bench_${option#--}" "$@" ;;
        --clerks|--docopen|--systemlog|--crmshare|--reset|--clientmanage|--bom|--dayclose|--mrp|--import|--pdaprint|--cardlist) exec "build/bin/bench_${option#--}" "$@" ;;
        --docquery) exec build/bin/bench_docqueries "$@" ;;
        --analysis) exec build/bin/bench_analysisqueries "$@" ;;
        --detailpaging) exec build/bin/bench_detailpaging "$@" ;;
        *) echo "unknown benchmark: $option" >&2; exit 2 ;;
    esac
fi

# Every benchmark, the sizes of the table.
runs=(
    "bench_dataset 10000 100000 1000000"
    "bench_stocktaking 10000 5"
    "bench_stocktaking 100000 5"
    "bench_document 60"
    "bench_stockcheck 5"
    "bench_query 1000000 7"
    "bench_streamexport 10000 100000 1000000"
    "bench_reports 10000 100000"
    "bench_listmodel 10000 100000 1000000"
    "bench_goodslist 100000 9"
    "bench_translation"
    "bench_clerks"
    "bench_clerks 5 200 8"
    "bench_docqueries"
    "bench_analysisqueries"
    "bench_detailpaging 5"
    "bench_docopen"
    "bench_systemlog"
    "bench_crmshare"
    "bench_clientmanage 100000 9"
    "bench_cardlist 100000 5"
    "bench_reset 100000 5"
    "bench_bom 10000 5"
    "bench_dayclose 20000 9"
    "bench_dayclose 200000 5"
    "bench_mrp 5"
    "bench_import 100000 3"
    "bench_pdaprint 1000 5"
)
if [[ $table_only == 1 ]]; then
    mapfile -t runs < <(python3 scripts/bench_table.py --table-runs)
fi
rounds=${BENCH_RUNS:-3}
logs=$(mktemp -d /tmp/brimtek-bench.XXXXXX)
printf '%s\n' "${runs[@]}" >"$logs/runs.txt"
started=$(date -u '+%Y-%m-%d %H:%M UTC')
for ((round = 1; round <= rounds; round++)); do
    mkdir -p "$logs/$round"
    uptime >"$logs/$round/load-before"
    i=0
    for run in "${runs[@]}"; do
        i=$((i + 1))
        echo "== run $round of $rounds: $run ($(date -u '+%H:%M:%S'), load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
        # shellcheck disable=SC2086
        build/bin/$run >"$logs/$round/$i.txt" 2>"$logs/$round/$i.err" || echo "(exit status $?)" >>"$logs/$round/$i.txt"
        grep '^BENCH|' "$logs/$round/$i.txt" >&2 || true
    done
    uptime >"$logs/$round/load-after"
done

out=docs/benchmarks.md
python3 scripts/bench_table.py "$logs" "$rounds" "$started" "$out"
echo "table written to $out (the runs' logs: $logs)" >&2
