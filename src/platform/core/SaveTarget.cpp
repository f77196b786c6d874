/*
 * Completes a chosen name that has no suffix, and checks for an existing file only then, since a
 * name left as typed needs no second question.
 */
#include "core/SaveTarget.h"

#include <QFileInfo>

namespace talvo {

SaveTarget::SaveTarget(const QString& chosen, const QString& extension) : m_path(chosen) {
    if (!QFileInfo(chosen).suffix().isEmpty()) return;
    m_path += QLatin1Char('.') + extension;
    m_replacesUnasked = QFileInfo::exists(m_path);
}

QString SaveTarget::question() const {
    return QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(QFileInfo(m_path).fileName());
}

} // namespace talvo
