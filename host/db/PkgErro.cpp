// TALVO.PKG_ERRO: messages for users from raw database errors.
#include "host/db/Routines.h"

#include "db/Routine.h"
#include "host/db/ErrorTranslator.h"

namespace talvo::hostdb::routines {

void registerPkgErro() {
    db::registerRoutine({QStringLiteral("TALVO.PKG_ERRO.MENSAGEM_ERRO"), 1, 1,
                         [](db::Connection&, const QList<Variant>& args) {
                             // A null error text gives a null message and never reaches the
                             // translator. The result depends on the argument alone, so the
                             // connection is not used and no query is run.
                             if (args[0].isNull()) return Variant();
                             return Variant(ErrorTranslator::translate(args[0].asString()));
                         },
                         db::Routine::Kind::Function});
}

} // namespace talvo::hostdb::routines
