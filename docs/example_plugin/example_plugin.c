/* example_plugin.tpl: one string per pointer, ended by the first zero byte (kept in the
 * string), or the fixed string length when the pointer list sets one. The character table
 * is not consulted. A complete plug-in in plain C: build it as a shared library named
 * "example_plugin.tpl" and put it in the Lib folder beside the program. */
#include <stdlib.h>
#include <string.h>
#include <trelvan/plugin.h>

/* What SetVariables gave; valid until the next SetVariables call. */
static const uint8_t* rom;
static int32_t romSize;
static int32_t maxCodes;

uint32_t PluginAbiVersion(void) {
  return TRELVAN_PLUGIN_ABI_VERSION;
}

void SetVariables(const uint8_t* ROM, int32_t Size, const TPluginTableItem* EndsRoot,
                  int32_t MaxCodes, int32_t Align) {
  (void)EndsRoot; /* this scheme knows its terminator */
  (void)Align;
  rom = ROM;
  romSize = ROM && Size > 0 ? Size : 0;
  maxCodes = MaxCodes;
}

TTextStrings* GetStrings(int32_t X, int32_t Size) {
  if (X < 0 || X >= romSize) return NULL; /* nothing to read: no list */
  int32_t limit = romSize;
  if (Size > 0 && Size < romSize - X) limit = X + Size;
  int32_t end = X;
  if (Size > 0) {
    end = limit;
  } else {
    while (end < limit && rom[end] != 0) end++;
    if (end < limit) end++; /* keep the zero: it is part of what is stored */
  }
  const int32_t length = end - X;

  /* The list, its node and the bytes in one block, so DisposeStrings is a single free. */
  unsigned char* block = malloc(sizeof(TTextStrings) + sizeof(TTextString) + (size_t)length);
  if (!block) return NULL;
  TTextStrings* list = (TTextStrings*)block;
  TTextString* node = (TTextString*)(block + sizeof(TTextStrings));
  uint8_t* bytes = (uint8_t*)(node + 1);
  memcpy(bytes, rom + X, (size_t)length);
  node->Str = bytes;
  node->StrLen = length;
  node->Next = NULL;
  list->first = node;
  list->last = node;
  list->count = 1;
  return list;
}

void DisposeStrings(TTextStrings* TextStrings) {
  free(TextStrings);
}

int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  *Data = NULL;
  int64_t total = 0;
  for (const TTextString* node = TextStrings->first; node; node = node->Next) total += node->StrLen;
  if (maxCodes > 0) total = maxCodes; /* a fixed slot: cut or zero-pad to its size */
  if (total <= 0 || total > INT32_MAX) return 0;

  uint8_t* out = calloc((size_t)total, 1);
  if (!out) return 0;
  int64_t at = 0;
  for (const TTextString* node = TextStrings->first; node && at < total; node = node->Next) {
    int64_t n = node->StrLen;
    if (n > total - at) n = total - at;
    if (n > 0) memcpy(out + at, node->Str, (size_t)n);
    at += n;
  }
  *Data = out;
  return (int32_t)total;
}

/* tmNone: NeedEnd is the ROM size of the last string; 0 means "the string's length", which
 * is right here because the zero byte stays in the string. */
int32_t NeedEnd(void) {
  return 0;
}

TMethod GetMethod(void) {
  return tmNone;
}

static const char description[] =
    "\xEF\xBB\xBF"
    "Example: strings ended by a zero byte.";

int32_t Description(const uint8_t** Text) {
  *Text = (const uint8_t*)description;
  return (int32_t)(sizeof description - 1);
}

/* Everything the host gets back comes here: GetData's bytes were allocated, the
 * description is static. */
void ReleaseBytes(const uint8_t* Bytes) {
  if (Bytes != (const uint8_t*)description) free((void*)Bytes);
}
