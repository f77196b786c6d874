/*
 * Prepares one shared dialog for each search, so its statement, result column and search mode are
 * all replaced before it opens. A disabled or hidden edit is not focused.
 */
#include "commission/PesquisaCodigo.h"

#include "search/C_PesquisaGlobal.h"
#include "search/PesquisasGlobais.h"

#include "db/TQuery.h"

#include <QWidget>

talvo::Variant PesquisaCodigo(QWidget* edit, const QString& sql, int resultado, bool wordSearch) {
    if (edit->isEnabled() && edit->isVisible()) edit->setFocus(Qt::OtherFocusReason);
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL().clear();
    F_PesquisaGlobal->Query->SQL().add(sql);
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = wordSearch;
    return F_PesquisaGlobal->Open();
}
