#!/usr/bin/env bash
# Shows what the demo database holds, then starts the reference host on it: run.sh BUILD_DIR
set -euo pipefail
build=$1
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/talvo
mkdir -p "$data_dir"
db=$data_dir/demo.db

[ -f "$db" ] || "$build/host/talvo-sql" --init "$db"
# Numbers with the user's decimal separator: the system's, a comma when the system names none.
sql() { "$build/host/talvo-sql" --local-numbers --db "$db" "$1"; }
echo "== Base de demonstração: $db"
echo "== Espécies de comissão"
sql "SELECT CODIGO_ESPECIE, NOME, OPERACAO, VISIBILIDADE_VENDAS FROM TALVO_FIN.ESPECIE_COMISSAO ORDER BY CODIGO_ESPECIE"
echo "== Tipos de comissão"
sql "SELECT ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO, FATURAMENTO, LIQUIDACAO FROM TALVO_FIN.TIPO_COMISSAO ORDER BY ID_TIPO_COMISSAO"
echo "== Conhecimentos de transporte"
sql "SELECT CODIGO_EMPRESA, NUMERO_CTRC, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') AS DATA_EMISSAO, STATUS, NOME_REMETENTE, NOME_DESTINATARIO, VALOR_TOTAL FROM TALVO.V_FRETES_CTRC ORDER BY CODIGO_EMPRESA, NUMERO_CTRC"
echo

exec bash scripts/run-host.sh "$build" "$db"
