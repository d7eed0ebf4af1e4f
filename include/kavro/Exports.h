#ifndef KAVRO_EXPORTS_H
#define KAVRO_EXPORTS_H

/* The three functions a host calls, in this order: DBSync once with its open connection,
   Ex_F_ImportaExpedicaoPedido each time the user opens the screen, LibExit before unloading.
   Everything runs on the host's user-interface thread. A failure inside DBSync leaves the call
   as a C++ exception derived from std::exception, which a C++ host catches. */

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
