/*
 * Reads and writes the key and pad lines of kvo.conf. KeyLineTarget reads the player number and
 * the control name that both kinds of line start with. ApplyKeyLine and ApplyPadLine then take
 * exactly one more word and write it into that player's entry of playerKeySets or padButtonSets,
 * through KeyOfControl or PadSlot. SetPadButton keeps each pad button on one control per player by
 * swapping it with the control that had it. KeyLineText and PadLineText build the lines back from
 * the current tables, and ResetPlayerKeys copies the defaults over both tables.
 */
#include "engine/keyconfig.h"

#include <cctype>

namespace {

// In KeyControl order. The button names hold a blank, which NextWord never returns, so
// KeyLineTarget reads "button" and its number itself and skips these entries.
const char* const kControlNames[kControlCount] = {"left",     "right",    "up",       "down",
                                                  "button 1", "button 2", "button 3", "button 4",
                                                  "button 5", "button 6", "coin",     "start"};

// Splits off the next word (blanks around it skipped).
std::string_view NextWord(std::string_view& text) {
  // Only space and tab count as blanks; an empty or all-blank text gives an empty word.
  size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  size_t end = begin;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  std::string_view word = text.substr(begin, end - begin);
  // Drops the leading blanks and the word, so the rest starts at the blank after it.
  text.remove_prefix(end);
  return word;
}

// Compares ignoring ASCII case, so "LEFT" and "Left" both match "left".
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

} // namespace

int& KeyOfControl(PlayerKeySet& keys, int control) {
  if (control == kControlLeft) return keys.left;
  if (control == kControlRight) return keys.right;
  if (control == kControlUp) return keys.up;
  if (control == kControlDown) return keys.down;
  // Buttons 1..6 sit at index 1..6 of the set; index 0 is never returned.
  if (control >= kControlButton1 && control < kControlButton1 + 6) return keys.button[control - kControlButton1 + 1];
  if (control == kControlCoin) return keys.coin;
  // Start and every value outside the table, negative ones included, land here.
  return keys.start;
}

int KeyOfControl(const PlayerKeySet& keys, int control) {
  // The const_cast only shares the lookup; the key is returned by value and nothing is written.
  return KeyOfControl(const_cast<PlayerKeySet&>(keys), control);
}

const char* KeyControlName(int control) {
  return control >= 0 && control < kControlCount ? kControlNames[control] : nullptr;
}

bool AssignableKey(int vk) {
  // Tested before the letter range, which would otherwise accept it.
  if (vk == 'P') return false;  // the pause key
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return true;
  switch (vk) {
    case VK_LEFT_KEY: case VK_RIGHT_KEY: case VK_UP_KEY: case VK_DOWN_KEY:
    case VK_RETURN_KEY: case VK_SPACE_KEY: case VK_TAB_KEY: case VK_BACKSPACE_KEY:
    case VK_SHIFT_KEY: case VK_CONTROL_KEY: case VK_ALT_KEY:
      return true;
    default:
      return false;
  }
}

std::string KeyConfigName(int vk) {
  const char* name = VirtualKeyName(vk);
  if (!name) return "?";
  std::string out(name);
  // The first character stays as given and the rest is lowercased, so "LEFT" would become "Left".
  for (size_t i = 1; i < out.size(); ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
  return out;
}

bool KeyLineTarget(std::string_view& rest, int& side, int& control) {
  std::string_view sideWord = NextWord(rest);
  // Only exactly "1" or "2" is accepted; "01" or "3" is refused.
  if (sideWord != "1" && sideWord != "2") return false;
  side = sideWord[0] - '0';
  std::string_view controlWord = NextWord(rest);
  control = -1;
  if (SameWord(controlWord, "button")) {
    std::string_view number = NextWord(rest);
    if (number.size() != 1 || number[0] < '1' || number[0] > '6') return false;
    // E.g. "button 4" gives kControlButton1 + 3; a number outside 1..6 or longer than one
    // character is refused.
    control = kControlButton1 + (number[0] - '1');
  } else {
    for (int c = 0; c < kControlCount; ++c)
      if (c < kControlButton1 || c >= kControlButton1 + 6)
        if (SameWord(controlWord, kControlNames[c])) control = c;
  }
  // An unknown control word leaves -1; side may already be set when this returns false.
  return control >= 0;
}

bool ApplyKeyLine(std::string_view value) {
  std::string_view rest = value;
  int side = 0, control = 0;
  if (!KeyLineTarget(rest, side, control)) return false;
  std::string_view keyWord = NextWord(rest);
  // Exactly one key word must follow; anything after it refuses the line before any table is
  // touched.
  if (keyWord.empty() || !NextWord(rest).empty()) return false;
  const int vk = VirtualKeyFromName(keyWord.data(), static_cast<int>(keyWord.size()));
  if (!AssignableKey(vk)) return false;
  // The only write, so every refusal above leaves the key sets as they were.
  KeyOfControl(playerKeySets[side], control) = vk;
  return true;
}

std::string KeyLineText(int side, int control) {
  // A bad player or control is replaced by player 1 and start rather than refused, so a line is
  // always returned.
  if (side != 1 && side != 2) side = 1;
  if (control < 0 || control >= kControlCount) control = kControlStart;
  return "key " + std::to_string(side) + " " + kControlNames[control] + " " +
         KeyConfigName(KeyOfControl(playerKeySets[side], control));
}

void ResetPlayerKeys() {
  for (int p = 0; p < 3; ++p) {
    // All three entries, including the unused index 0, get the defaults.
    playerKeySets[p] = kPlayerKeySets[p];
    padButtonSets[p] = kPadButtonSets[p];
  }
}

namespace {

// Index b is pad button number b, as stored in padButtonSets and read by PadButtonName.
const char* const kPadButtonNames[kPadButtonCount] = {"a", "b", "x", "y", "leftshoulder", "rightshoulder",
                                                      "back", "start"};

int8_t* PadSlot(int side, int control) {
  // nullptr for a direction or for a player other than 1 or 2; the callers check it.
  if ((side != 1 && side != 2) || !PadControl(control)) return nullptr;
  PadButtonSet& pad = padButtonSets[side];
  if (control == kControlCoin) return &pad.coin;
  if (control == kControlStart) return &pad.start;
  return &pad.button[control - kControlButton1 + 1];
}

} // namespace

bool PadControl(int control) { return control >= kControlButton1 && control <= kControlStart; }

int PadButtonOfControl(int side, int control) {
  const int8_t* slot = PadSlot(side, control);
  return slot ? *slot : -1;
}

const char* PadButtonName(int padButton) {
  return padButton >= 0 && padButton < kPadButtonCount ? kPadButtonNames[padButton] : "?";
}

int SetPadButton(int side, int control, int padButton) {
  int8_t* mine = PadSlot(side, control);
  // Also -1 when the control already has this button, in which case nothing is written.
  if (!mine || padButton < 0 || padButton >= kPadButtonCount || *mine == padButton) return -1;
  int other = -1;
  // PadSlot cannot be null here, since side and every c were already checked. E.g. with button 1
  // on a and button 2 on b, giving button 1 the button b moves a to button 2 and returns
  // kControlButton1 + 1.
  for (int c = kControlButton1; c <= kControlStart; ++c)
    if (c != control && *PadSlot(side, c) == padButton) other = c;
  if (other >= 0) *PadSlot(side, other) = *mine;
  *mine = static_cast<int8_t>(padButton);
  return other;
}

bool ApplyPadLine(std::string_view value) {
  std::string_view rest = value;
  int side = 0, control = 0;
  // A direction is refused here, since a pad button cannot press it.
  if (!KeyLineTarget(rest, side, control) || !PadControl(control)) return false;
  std::string_view buttonWord = NextWord(rest);
  if (buttonWord.empty() || !NextWord(rest).empty()) return false;
  for (int b = 0; b < kPadButtonCount; ++b) {
    if (!SameWord(buttonWord, kPadButtonNames[b])) continue;
    // A pad button given to two controls would press both: the other one
    // takes this control's button, as in the menu.
    SetPadButton(side, control, b);
    // True even when the control already had this button and SetPadButton changed nothing.
    return true;
  }
  return false;
}

std::string PadLineText(int side, int control) {
  if (side != 1 && side != 2) side = 1;
  // As in KeyLineText, a bad player or control falls back to player 1 and start.
  if (!PadControl(control)) control = kControlStart;
  return "pad " + std::to_string(side) + " " + kControlNames[control] + " " +
         PadButtonName(PadButtonOfControl(side, control));
}
