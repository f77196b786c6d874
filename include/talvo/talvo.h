/* Entry points of the Talvo plug-in (libtalvo.so).
 *
 * A host loads the module with dlopen, resolves these names with dlsym and calls them on its user-interface
 * thread, in this order:
 *
 *   1. write the session parameters as rows of talvo.talvo_session ("*BDE*" + name, c_value, n_value)
 *      in the database session it is about to hand over;
 *   2. DBSync(NULL, handle, NULL): the library attaches to the open session and takes the rows over;
 *   3. ex_tipo_comissao, ex_Impressao_Frete_CTRC_Dorvalha, ex_impressao_frete_ctrc_quelmar as often as
 *      wanted; DBSync again whenever the session parameters change;
 *   4. LibExit(), then dlclose.
 *
 * No entry point returns a value and none lets a failure escape: after every call, talvo_last_failure()
 * returns the text of the failure that ended it, or an empty text when the call succeeded. The host shows
 * that text to its user.
 *
 * On x86-64 every argument travels in a register, in declaration order.
 */
#ifndef TALVO_TALVO_H
#define TALVO_TALVO_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TALVO_API __attribute__((visibility("default")))
#else
#define TALVO_API
#endif

/* The host's open database session: a talvo::db::Connection* of the shared database access layer,
 * opaque to the library. */
typedef void* TalvoDatabaseHandle;

/* A reference to the host's variable that holds its freight waybill window (TF_Fretes_CTRC*). */
typedef void** TalvoFreightWindowRef;

/* Binds the library to the host's session and reads the host's session parameters. The first and third
 * arguments are ignored. */
TALVO_API void DBSync(void* reserved1, TalvoDatabaseHandle handle, void* reserved2);

/* Releases the library-wide objects. No other entry point may be called afterwards. */
TALVO_API void LibExit(void);

/* Opens the commission type list window; a non-zero modal flag shows it modally after the server clock
 * check and returns when it closes. The first argument is ignored. */
TALVO_API void ex_tipo_comissao(void* reserved, unsigned char modal);

/* Print the waybills selected in the host's freight window, in the Quelmar or the Dorvalha layout. */
TALVO_API void ex_impressao_frete_ctrc_quelmar(TalvoFreightWindowRef freightWindow);
TALVO_API void ex_Impressao_Frete_CTRC_Dorvalha(TalvoFreightWindowRef freightWindow);

/* UTF-8 text of the failure that ended the last call of an entry point; empty after a call that succeeded.
 * The text stays valid until the next call of an entry point. */
TALVO_API const char* talvo_last_failure(void);

/* Pointer types for dlsym. */
typedef void (*TalvoDBSyncFn)(void*, TalvoDatabaseHandle, void*);
typedef void (*TalvoLibExitFn)(void);
typedef void (*TalvoTipoComissaoFn)(void*, unsigned char);
typedef void (*TalvoFreightPrintFn)(TalvoFreightWindowRef);
typedef const char* (*TalvoLastFailureFn)(void);

#ifdef __cplusplus
}
#endif

#endif /* TALVO_TALVO_H */
