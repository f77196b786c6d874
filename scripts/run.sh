#!/usr/bin/env bash
# Shows what the demo database holds, then starts the reference host on it: run.sh BUILD_DIR
set -euo pipefail
build=$1
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/talvo
mkdir -p "$data_dir"
db=$data_dir/demo.db

[ -f "$db" ] || "$build/host/talvo-sql" --init "$db"
echo "== Demo database $db"
echo "== Commission kinds"
"$build/host/talvo-sql" --db "$db" "SELECT CODIGO_ESPECIE, NOME, OPERACAO, VISIBILIDADE_VENDAS FROM TALVO_FIN.ESPECIE_COMISSAO ORDER BY CODIGO_ESPECIE"
echo "== Commission types"
"$build/host/talvo-sql" --db "$db" "SELECT ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO, FATURAMENTO, LIQUIDACAO FROM TALVO_FIN.TIPO_COMISSAO ORDER BY ID_TIPO_COMISSAO"
echo "== Waybills"
"$build/host/talvo-sql" --db "$db" "SELECT CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO, STATUS, NOME_REMETENTE, NOME_DESTINATARIO, VALOR_TOTAL FROM TALVO.V_FRETES_CTRC ORDER BY CODIGO_EMPRESA, NUMERO_CTRC"
echo

exec bash scripts/run-host.sh "$build" "$db"
