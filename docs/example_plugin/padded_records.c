/* padded_records.tpl: one string per record. In a list with a fixed string length each record
 * is that many bytes, the text padded with the fill byte 0xFF; the fill is not part of the
 * string. Without a fixed length a record is the text and one fill byte. The character table
 * is not consulted. Build it as a shared library named "padded_records.tpl" and put it in the
 * Lib folder beside the program. */
#include <stdlib.h>
#include <string.h>
#include <trelvan/plugin.h>

#define FILL 0xFF

/* What SetVariables gave; valid until the next SetVariables call. */
static const uint8_t* rom;
static int32_t romSize;
static int32_t maxCodes;
/* The bytes the last record took in the image, for NeedEnd. */
static int32_t taken;

uint32_t PluginAbiVersion(void) {
  return TRELVAN_PLUGIN_ABI_VERSION;
}

void SetVariables(const uint8_t* ROM, int32_t Size, const TPluginTableItem* EndsRoot,
                  int32_t MaxCodes, int32_t Align) {
  (void)EndsRoot; /* the fill byte is no terminator of the table */
  (void)Align;
  rom = ROM;
  romSize = ROM && Size > 0 ? Size : 0;
  maxCodes = MaxCodes;
}

TTextStrings* GetStrings(int32_t X, int32_t Size) {
  taken = 0;
  if (X < 0 || X >= romSize) return NULL;
  int32_t length;
  if (Size > 0) {
    if (Size > romSize - X) return NULL; /* a record cut by the image end is not read */
    taken = Size;
    length = Size;
    while (length > 0 && rom[X + length - 1] == FILL) length--;
  } else {
    length = 0;
    while (X + length < romSize && rom[X + length] != FILL) length++;
    taken = X + length < romSize ? length + 1 : length;
  }

  /* The list, its node and the bytes in one block, so DisposeStrings is a single free. */
  unsigned char* block = malloc(sizeof(TTextStrings) + sizeof(TTextString) + (size_t)length);
  if (!block) return NULL;
  TTextStrings* list = (TTextStrings*)block;
  TTextString* node = (TTextString*)(block + sizeof(TTextStrings));
  uint8_t* bytes = (uint8_t*)(node + 1);
  if (length > 0) memcpy(bytes, rom + X, (size_t)length);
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

/* With a fixed length the result is exactly MaxCodes bytes: the host refuses a longer one,
 * since it would run into the next record. */
int32_t GetData(const TTextStrings* TextStrings, const uint8_t** Data) {
  *Data = NULL;
  int64_t text = 0;
  for (const TTextString* node = TextStrings->first; node; node = node->Next) text += node->StrLen;
  const int64_t total = maxCodes > 0 ? maxCodes : text + 1;
  if (total > INT32_MAX) return 0;

  uint8_t* out = malloc((size_t)total);
  if (!out) return 0;
  memset(out, FILL, (size_t)total);
  int64_t at = 0;
  for (const TTextString* node = TextStrings->first; node && at < total; node = node->Next) {
    int64_t n = node->StrLen;
    if (n > total - at) n = total - at; /* a text too long for the record is cut */
    if (n > 0) memcpy(out + at, node->Str, (size_t)n);
    at += n;
  }
  *Data = out;
  return (int32_t)total;
}

/* tmNone: the record's size in the image, fill included. */
int32_t NeedEnd(void) {
  return taken;
}

TMethod GetMethod(void) {
  return tmNone;
}

static const char description[] =
    "\xEF\xBB\xBF"
    "Example: records padded with 0xFF.";

int32_t Description(const uint8_t** Text) {
  *Text = (const uint8_t*)description;
  return (int32_t)(sizeof description - 1);
}

void ReleaseBytes(const uint8_t* Bytes) {
  if (Bytes != (const uint8_t*)description) free((void*)Bytes);
}
