#!/usr/bin/env bash
# Starts the reference host on the demo database: run-host.sh BUILD_DIR DATABASE
# With a display, the host opens its main window. Without one it says so and runs a short scripted tour
# offscreen, saving screenshots under out/.
set -euo pipefail
build=$1
db=$2
host=$build/host/talvo-host

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "O host de referência está no ar: janela \"Talvo — host de referência\"."
  echo "Para encerrar, feche a janela principal (ou tecle Ctrl+C neste terminal)."
  exec "$host" --db "$db"
fi

echo "Nenhuma tela encontrada (DISPLAY e WAYLAND_DISPLAY estão vazias)."
echo "Em vez da janela, um passeio automático roda sem tela; as imagens vão para out/."
mkdir -p out
QT_QPA_PLATFORM=offscreen "$host" --db "$db" --script host/app/tour.script --transcript out/tour-transcript.txt
echo "Passeio concluído:"
ls -1 out/*.png
