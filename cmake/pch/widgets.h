// Precompiled for every unit with windows: the Core set and the widgets most sources and generated
// forms include.
#pragma once

#include "core.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QWidget>
