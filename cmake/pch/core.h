// Precompiled for every unit that uses Qt Core only: the standard library and Qt headers that most
// sources include. Adding a header here rebuilds every unit, removing one only slows the build.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
