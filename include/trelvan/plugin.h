/*
 * Trelvan plug-in interface.
 *
 * A plug-in is a shared library named "<name>.tpl" in the folder "Lib" beside the program.
 * It knows how one family of games stores its strings: on extraction it cuts the raw bytes
 * of the strings out of the ROM image, on insertion it turns the encoded strings of one
 * pointer into the bytes written into the output ROM.
 *
 * Rules of the interface:
 * - Every export has C linkage and the platform's default calling convention.
 * - Byte strings travel as a pointer plus an explicit int32_t length; they need not be
 *   terminated and may contain zero bytes. A NULL pointer is allowed only with length 0.
 * - Nobody frees the other side's memory. Lists from GetStrings go back through
 *   DisposeStrings; the bytes of GetData and Description go back through ReleaseBytes.
 *   The host gives each of them back exactly once, right after copying them.
 * - Host memory (the ROM image, the terminator chain, the list given to GetData) is only
 *   lent: the image and the chain stay valid until the next SetVariables call or until the
 *   host's operation ends, the GetData list only during that call.
 * - Call order: SetVariables always precedes GetStrings and GetData. Calls never interleave
 *   between two jobs; plug-ins may keep the SetVariables values in static storage.
 * - Nothing may cross the boundary as an exception; a C++ plug-in catches everything in
 *   each export. The host catches what escapes and reports the export, as far as the
 *   exception can travel.
 * - The host checks what it can: list counts against their chains, lengths (negative, or
 *   beyond 2^20 strings or 64 MiB), NULL bytes for a positive length, and a GetData result
 *   longer than a fixed slot. It cannot check that Str holds StrLen readable bytes, that
 *   *Data holds the returned length, or that NeedEnd is true. A refused GetStrings answer
 *   leaves the pointer with its stored translations and is reported; a refused GetData
 *   answer stops the insertion before anything is written.
 * - The host loads a library only when it exports PluginAbiVersion returning
 *   TRELVAN_PLUGIN_ABI_VERSION and every required export below; Description is optional.
 */
#ifndef TRELVAN_PLUGIN_H
#define TRELVAN_PLUGIN_H

#include <stdint.h>

#define TRELVAN_PLUGIN_ABI_VERSION 1u

#if defined(__GNUC__)
#define TRELVAN_PLUGIN_VISIBLE __attribute__((visibility("default")))
#else
#define TRELVAN_PLUGIN_VISIBLE
#endif

#ifdef __cplusplus
#define TRELVAN_PLUGIN_EXPORT extern "C" TRELVAN_PLUGIN_VISIBLE
extern "C" {
#else
#define TRELVAN_PLUGIN_EXPORT TRELVAN_PLUGIN_VISIBLE
#endif

/* One string of a list. */
typedef struct TTextString {
  const uint8_t* Str; /* StrLen bytes */
  int32_t StrLen;
  struct TTextString* Next; /* NULL at the end */
} TTextString;

/* A list of strings. first and last are NULL exactly when count is 0; count is the number
 * of nodes reachable from first; last is the node whose Next is NULL. */
typedef struct TTextStrings {
  TTextString* first;
  TTextString* last;
  int32_t count;
} TTextStrings;

/* Item states of a character table entry. */
enum { isCodeItem = 0, isBreakItem = 1, isTerminateItem = 2 };

/* One entry of the terminator chain given to SetVariables (host memory, read-only). */
typedef struct TPluginTableItem {
  const uint8_t* tiCodes; /* the code bytes */
  int32_t tiCodesLen;
  const uint16_t* tiString; /* the entry's text, UTF-16 code units */
  int32_t tiStringLen;
  uint8_t tiState; /* isTerminateItem in a terminator chain */
  const struct TPluginTableItem* Next;
} TPluginTableItem;

/* The storage scheme a plug-in reports; any value 0..255 is accepted. The host gives meaning
 * only to tmNone (NeedEnd then gives the bytes the last string took in the ROM) and to the
 * order, which decides the listing: at most one plug-in per value 0..7 comes first, every
 * other one follows. Legacy projects choose their plug-in by the numbers 0..7. */
typedef uint8_t TMethod;
enum {
  tmNormal = 0,
  tmL1T = 1,
  tmL1Te = 2,
  tmL1TL1T = 3,
  tmC2S1eSne = 4,
  tmHat = 5,
  tmBkp = 6,
  tmP2P = 7,
  tmNone = 8
};

/* Types of the exports, in the order the host looks them up. */
typedef uint32_t (*TPluginAbiVersion)(void);
typedef void (*TSetVariables)(const uint8_t* ROM, int32_t Size, const TPluginTableItem* EndsRoot,
                              int32_t MaxCodes, int32_t Align);
typedef TTextStrings* (*TGetStrings)(int32_t X, int32_t Size);
typedef void (*TDisposeStrings)(TTextStrings* TextStrings);
typedef int32_t (*TGetData)(const TTextStrings* TextStrings, const uint8_t** Data);
typedef int32_t (*TNeedEnd)(void);
typedef TMethod (*TGetMethod)(void);
typedef int32_t (*TDescription)(const uint8_t** Text);
typedef void (*TReleaseBytes)(const uint8_t* Bytes);

/* Prototypes of the exports, for plug-ins. The host looks them up by name instead and
 * defines TRELVAN_PLUGIN_HOST_SIDE so that these names stay out of its scope. */
#ifndef TRELVAN_PLUGIN_HOST_SIDE

/* Required. Returns TRELVAN_PLUGIN_ABI_VERSION. */
TRELVAN_PLUGIN_EXPORT uint32_t PluginAbiVersion(void);

/* Required. The image (Size bytes), the terminator chain (NULL when none), MaxCodes and
 * Align for the following calls, which use the values of the latest call. On extraction:
 * the source image, the source table's terminators, MaxCodes the longest terminator code
 * and Align the list's character size. On insertion: the image being written, no chain,
 * MaxCodes the list's fixed string length (0 when not fixed) and Align its character
 * size. */
TRELVAN_PLUGIN_EXPORT void SetVariables(const uint8_t* ROM, int32_t Size,
                                        const TPluginTableItem* EndsRoot, int32_t MaxCodes,
                                        int32_t Align);

/* Required. The strings stored at offset X of the image (X is always inside it); Size > 0
 * is a fixed length, else the length is not fixed. Returns a list the plug-in owns, or NULL
 * when nothing could be read; the pointer then keeps its stored translations and the host
 * reports it. */
TRELVAN_PLUGIN_EXPORT TTextStrings* GetStrings(int32_t X, int32_t Size);

/* Required. Frees a list GetStrings returned, with its nodes and bytes. */
TRELVAN_PLUGIN_EXPORT void DisposeStrings(TTextStrings* TextStrings);

/* Required. The bytes to store for the strings of one pointer (a host list). Sets *Data to
 * bytes the plug-in owns (NULL allowed when the result is 0) and returns their length.
 * With MaxCodes > 0 the result must be exactly MaxCodes bytes: in a list without pointers
 * a longer one would overrun the slot, so the host refuses it and inserts nothing. */
TRELVAN_PLUGIN_EXPORT int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data);

/* Required. For tmNone: the bytes the last string took in the ROM when positive, else
 * "use the string's length". For other methods: non-zero when the scheme needs a string
 * terminator in the source table. */
TRELVAN_PLUGIN_EXPORT int32_t NeedEnd(void);

/* Required. The storage scheme. */
TRELVAN_PLUGIN_EXPORT TMethod GetMethod(void);

/* Optional. Sets *Text to a description (UTF-8 starting with EF BB BF, or text in the
 * program's ANSI code page) the plug-in owns and returns its length. */
TRELVAN_PLUGIN_EXPORT int32_t Description(const uint8_t** Text);

/* Required. Gives back bytes returned by GetData or Description. */
TRELVAN_PLUGIN_EXPORT void ReleaseBytes(const uint8_t* Bytes);

#endif /* TRELVAN_PLUGIN_HOST_SIDE */

#ifdef __cplusplus
}
#endif

#endif /* TRELVAN_PLUGIN_H */
