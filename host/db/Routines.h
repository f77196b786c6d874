#pragma once

// Registration of the server-side routines, one function per package (internal to talvo_hostdb).
namespace talvo::hostdb::routines {

// TALVO.PKG_TALVO (company context, session user, permission flags), TALVO.PERMISSAO_EMPRESA,
// TALVO.SET_NLS_PARAMETERS and SET ROLE.
void registerPkgTalvo();
// TALVO.PKG_ERRO.MENSAGEM_ERRO.
void registerPkgErro();
// TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.
void registerPkgInconsistenciaContabil();
// TALVO_VEN.PKG_META_VENDA_DESEMPENHO.
void registerPkgMetaVendaDesempenho();

} // namespace talvo::hostdb::routines
