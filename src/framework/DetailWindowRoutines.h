#pragma once

#include "vcl/TForm.h"

#include <QString>

#include <functional>
#include <tuple>

class QKeySequence;

namespace talvo::db {
class TQuery;
}
namespace talvo::lang {
class TsiLang;
}
namespace talvo::vcl {
class TMenuItem;
class TPopupMenu;
} // namespace talvo::vcl

// The routines every detail window (TF_DetailGrid2, TF_DetailGrid5 and their kin) runs the same way.

// Hands the pending input of the focused data-aware edit to its field and runs the edit's exit handler
// once while it is taken away. `always` also removes the focus when another control has it.
void HandOverFocusedField(talvo::vcl::TForm* form, bool always);

// The language component of a detail window: the captions of the new and exit menu items (with
// `botoes` also of their tool bar buttons) and of the child-row menu, and the questions "IDS_0" and
// "IDS_1", in Portuguese, Spanish and English.
talvo::lang::TsiLang* CriaIdiomaDetalhe(talvo::vcl::TForm* form, const QString& name, bool botoes);
// The pop-up menus of a detail window, in this order for std::tie into its members: "PopupMenu1" for the
// window ("Novo1" on Insert, "Grava1" on Ctrl+S, the separator "N1", "Sair1" on Escape) and "PopupMenu2"
// for its child rows ("Adiciona1" on Insert, "Modifica1" on `modifica`, "Exclui1" on Ctrl+Delete).
std::tuple<talvo::vcl::TPopupMenu*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*,
           talvo::vcl::TMenuItem*, talvo::vcl::TPopupMenu*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*,
           talvo::vcl::TMenuItem*>
CriaMenusDetalhe(QObject* form, const QKeySequence& modifica);
// Links the component to the library's language dispatcher, once the data module exists.
void LigaIdiomaDetalhe(talvo::lang::TsiLang* idioma);

// Writes the cached change of a detail window's query inside a transaction of its database (joining
// one that is open): deletes the current record (`exclusao`) or posts it, applies the cached updates,
// runs onCommit with `exclusao` and commits. On failure the transaction is rolled back, onFailure puts
// the query right and the failure passes on; on success the cache is cleared.
void AplicaEmTransacao(talvo::db::TQuery* query, bool exclusao, const std::function<void(bool)>& onCommit,
                       const std::function<void()>& onFailure);

// Acts on the answer to the close question: Yes saves (a failing save is shown and the window stays
// open), No discards the changes, anything else keeps the window open.
void RespondeFechamento(talvo::vcl::TForm* form, talvo::vcl::TModalResult answer,
                        talvo::vcl::TCloseAction& action, const std::function<void()>& grava,
                        const std::function<void()>& cancela);

// Enter moves to the next control; in a data grid to the next column (wrapping), in a memo nothing.
void DetailFormKeyPress(talvo::vcl::TForm* form, QChar& key);
// Puts the query back out of edit or insert state after a modal edit.
void CancelaEstadoEdicao(talvo::db::TQuery* query);
