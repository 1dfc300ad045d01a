#!/usr/bin/env bash
# Builds the benchmarks, starts a throw-away PostgreSQL on a private socket and runs
# them. Without arguments every benchmark runs, one after the other, and their table
# rows (each measure's median now, its floor and the ratio) are written with the
# machine's load to docs/benchmarks.md; each benchmark's whole output goes below the
# table. With a benchmark's option first only that one runs, its arguments after it:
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
    "bench_document 20"
    "bench_stockcheck 5"
    "bench_query 1000000 7"
    "bench_streamexport 10000 100000 1000000"
    "bench_reports 10000 100000"
    "bench_listmodel 10000 100000 1000000"
    "bench_goodslist 100000 5"
    "bench_translation"
    "bench_clerks"
    "bench_clerks 5 200 8"
    "bench_docqueries"
    "bench_analysisqueries"
    "bench_detailpaging 5"
    "bench_docopen"
    "bench_systemlog"
    "bench_crmshare"
    "bench_clientmanage 100000 5"
    "bench_cardlist 100000 5"
    "bench_reset 100000 5"
    "bench_bom 10000 5"
    "bench_dayclose 20000 3"
    "bench_dayclose 200000 3"
    "bench_mrp 5"
    "bench_import 100000 3"
    "bench_pdaprint 1000 5"
)
logs=$(mktemp -d /tmp/brimtek-bench.XXXXXX)
load_before=$(uptime)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
i=0
for run in "${runs[@]}"; do
    i=$((i + 1))
    echo "== $run" >&2
    # shellcheck disable=SC2086
    build/bin/$run >"$logs/$i.txt" 2>"$logs/$i.err" || echo "(exit status $?)" >>"$logs/$i.txt"
    grep '^BENCH|' "$logs/$i.txt" >&2 || true
done
load_after=$(uptime)

out=docs/benchmarks.md
{
    echo "# Benchmarks"
    echo
    echo "The latest run of \`scripts/bench.sh\` (every benchmark, one after the other, on a throw-away"
    echo "PostgreSQL). Each measure's sides ran interleaved, five times or more; the figures are medians and"
    echo "the ratio is now ÷ floor, both from the same run. The machine is shared: compare ratios, not times."
    echo
    echo "- started: $started"
    echo "- machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
    echo "- load before: \`$(echo "$load_before" | sed 's/^ *//')\`"
    echo "- load after: \`$(echo "$load_after" | sed 's/^ *//')\`"
    echo
    echo "| measure | now | floor | ratio |"
    echo "|---|---|---|---|"
    for ((j = 1; j <= i; j++)); do
        grep '^BENCH|' "$logs/$j.txt" | sed 's/^BENCH|/|/' || true
    done
    echo
    echo "## Each benchmark's output"
    j=0
    for run in "${runs[@]}"; do
        j=$((j + 1))
        echo
        echo "\`$run\`"
        echo '```'
        grep -v '^BENCH|' "$logs/$j.txt" || true
        echo '```'
    done
} >"$out"
rm -rf "$logs"
echo "table written to $out" >&2
