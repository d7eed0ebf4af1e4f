#ifndef KAVRO_EXPORTS_H
#define KAVRO_EXPORTS_H

/* The three functions a host calls, in this order: DBSync once (or again) with its open
   connection, Ex_F_ImportaExpedicaoPedido each time the user opens the screen, LibExit before
   unloading. Everything runs on the host's user-interface thread.

   No exception leaves any of them, so a host may be written in C or in any language: a failure
   inside a call is written to standard error (a line "kavro_expedicao: <function>: <message>")
   and shown to the user as the host would show it, in the module's error window, worded by the
   host database, when the module's connection is open, in a plain message box otherwise; then
   the call returns. Among such failures: a handle that is not a valid KavroDbHandle, a screen
   used before DBSync without the settings for a connection of the module's own, a database
   busy with another workstation for longer than its busy time-out, and any call after LibExit
   (the module's objects are gone until the library is loaded again).

   With KAVRO_UNATTENDED=1 in the environment no window waits for a click: what a message box
   would show goes to standard error, and a modal display returns at once as cancelled. */

#if defined(_WIN32)
#  define KAVRO_EXPORT __declspec(dllexport)
#else
#  define KAVRO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* application and reserved are ignored; handle points to a KavroDbHandle. */
KAVRO_EXPORT void DBSync(void* application, void* handle, void* reserved);
/* owner is ignored; modal non-zero shows the screen modally. */
KAVRO_EXPORT void Ex_F_ImportaExpedicaoPedido(void* owner, unsigned char modal);
KAVRO_EXPORT void LibExit(void);

typedef void (*KavroDBSyncFn)(void*, void*, void*);
typedef void (*KavroExFImportaExpedicaoPedidoFn)(void*, unsigned char);
typedef void (*KavroLibExitFn)(void);

#ifdef __cplusplus
}
#endif

#endif
