// pictures.cpp -- the title, story, menu, game background, game over and victory pictures
#include "tools/assetgen/pictures.h"

#include <array>

#include "board/sprites.h"
#include "enemies/sprites.h"
#include "platform/cp437.h"
#include "platform/web/menu_caps.h"
#include "tools/assetgen/digits.h"
#include "tools/assetgen/scenery.h"

namespace assetgen {
namespace {

using enemigo::BusyEnemySprite;
using enemigo::EnemySprite;
using enemigo::SmashedEnemySprite;
using pantalla::ComputerSprite;
using pantalla::SpoiledComputerSprite2;
using pantalla::SpoiledComputerSprite3;
using pantalla::SpoiledComputerSprite4;

// Composes six full-screen pictures, one function for each, and offers them as a table of file
// names and drawing functions. Each function starts a fresh canvas, paints the backdrop first and
// then lays headline, frames, sprites and words over it, because later drawing covers earlier.
// Some positions are shared with code outside the pictures: the menu takes its rows and key caps
// from platform/web/menu_caps.h, and the game background leaves places for the board and two
// numbers.
constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// The canvas draws one glyph for each byte and indexes its font by CP437 code, so words with
// accents must go through CP437. As UTF-8, an ñ would come out as two glyphs.
constexpr auto kName = CP437("ZURPILONEROS");
constexpr auto kPressKey = CP437("Pulsa una tecla");

// Text at double size with a shadow, the pictures' body text.
constexpr TextStyle Shadowed(std::uint8_t colour) {
  // The values follow the member order of TextStyle: colour, the two scales, edge, edge colour,
  // edge size. Reordering that struct changes these styles.
  return {colour, 2, 2, TextStyle::Edge::kShadow, kBlack, 2};
}
// Text at double size with a black outline, for the words that ask for a key.
constexpr TextStyle Outlined(std::uint8_t colour) {
  return {colour, 2, 2, TextStyle::Edge::kOutline, kBlack, 2};
}
constexpr TextStyle kBody = Shadowed(kWhite);
constexpr TextStyle kSmall{kLightGrey, 1, 1};

// A floor of dark tiles under a wall that darkens towards the top.
void Office(Canvas& canvas, int floor_y) {
  canvas.Gradient({0, 0, kWidth, floor_y}, kBlack, kBlue);
  canvas.Dither({0, floor_y, kWidth, kHeight - floor_y}, kDarkGrey, kBlack, 6);
  // The joints run towards the viewer: the upper end has a quarter of the lower end's distance
  // from the centre, so a joint 80 pixels off at the bottom is 20 off at the wall. The range goes
  // beyond the picture because such joints still cross the floor; the one from x = -kWidth meets
  // the wall at kWidth / 8.
  for (int x = -kWidth; x < 2 * kWidth; x += 80) {
    canvas.Line({kWidth / 2 + (x - kWidth / 2) / 4, floor_y}, {x, kHeight - 1}, kBlack, 2);
  }
  // The gaps grow by 8 to suggest depth. With floor_y 330 the lines lie at 330, 340, 358, 384, 418
  // and so on.
  for (int y = floor_y, step = 10; y < kHeight; y += step, step += 8) {
    canvas.Line({0, y}, {kWidth - 1, y}, kBlack, 2);
  }
  canvas.Fill({0, floor_y - 4, kWidth, 4}, kBrown);
}

// --- portada.rle ------------------------------------------------------------------

picture::Image Portada() {
  Canvas canvas(kWidth, kHeight);
  Office(canvas, 330);
  Headline(canvas, 28, kName, 5, kYellow, kRed);
  canvas.CentredText(128, CP437("¡Salva los ordenadores!"), Shadowed(kLightCyan));
  SpriteRow(canvas, 190, {&ComputerSprite, &EnemySprite, &ComputerSprite}, 6, 40);
  SpriteRow(canvas, 350, {&SpoiledComputerSprite2, &BusyEnemySprite, &SpoiledComputerSprite3}, 2,
            120);
  canvas.CentredText(420, kPressKey, Outlined(kWhite));
  return canvas.image();
}

// --- historia.rle -----------------------------------------------------------------

constexpr auto kInvasion = CP437(
    "Unos bichos, los zurpiloneros,\n"
    "han invadido la oficina: cada\n"
    "ordenador que pisan se estropea.");
// The line breaks are set by hand to suit body text, which takes 16 pixels a character. The
// longest line of the next text, "Cada nivel trae más ordenadores,", has 32 characters and is 512
// pixels wide.
constexpr auto kSmash = CP437(
    "Aplástalos con el ratón (botón\n"
    "izquierdo o derecho) antes de\n"
    "que no quede un ordenador sano.");
constexpr auto kLevels = CP437(
    "Cada nivel trae más ordenadores,\n"
    "más bichos y más velocidad.");

void StoryParagraph(Canvas& canvas, int y, const pantalla::Sprite& icon, std::string_view lines) {
  // The box starts 4 pixels left of and above the icon and leaves 48 pixels inside that margin. A
  // change to the icon's scale or position needs a matching change here.
  Box(canvas, {28, y - 4, 56, 56}, kBlack, kLightCyan);
  canvas.Sprite({32, y}, icon, 2);
  TextBlock(canvas, {100, y - 8}, lines, kBody, 32);
}

picture::Image Historia() {
  Canvas canvas(kWidth, kHeight);
  canvas.Gradient({0, 0, kWidth, kHeight}, kBlue, kBlack);
  Headline(canvas, 12, CP437("¡Alerta en la oficina!"), 3, kYellow, kRed);
  StoryParagraph(canvas, 100, EnemySprite, kInvasion);
  StoryParagraph(canvas, 222, SmashedEnemySprite, kSmash);
  StoryParagraph(canvas, 344, ComputerSprite, kLevels);
  canvas.CentredText(436, CP437("¡Suerte! Pulsa una tecla."), Shadowed(kYellow));
  return canvas.image();
}

// --- menu.rle ---------------------------------------------------------------------

struct MenuEntry {
  std::string_view label;
  // Empty when the entry has no second line.
  std::string_view hint;
};

constexpr auto kPlay = CP437("Jugar");
constexpr auto kChoose = CP437("Jugar con chicos o chicas");
constexpr auto kChooseHint = CP437("(pulsa O dos veces y elige qué te gusta)");
constexpr auto kRecords = CP437("Récords");
constexpr auto kSpeed = CP437("Velocidad (pausa del juego)");
constexpr auto kAgain = CP437("Ver otra vez el menú");
constexpr auto kQuit = CP437("Salir");

void MenuRow(Canvas& canvas, int y, const MenuEntry& entry) {
  canvas.Text({160, y + 6}, entry.label, Shadowed(kWhite));
  // The label covers rows y + 6 to y + 37 and its shadow reaches y + 39, so the hint starts
  // directly below.
  if (!entry.hint.empty()) canvas.Text({162, y + 40}, entry.hint, kSmall);
}

picture::Image Menu() {
  Canvas canvas(kWidth, kHeight);
  canvas.Gradient({0, 0, kWidth, kHeight}, kBlack, kBlue);
  Headline(canvas, 14, kName, 3, kYellow, kRed);
  Box(canvas, {32, 80, kWidth - 64, 376}, kBlack, kLightCyan);
  // The index in this array is the row number passed to MenuRowY, and the caps below name their
  // row by the same numbers. Moving an entry means moving its caps too.
  const std::array<MenuEntry, 6> entries = {{
      {kPlay, ""},
      {kChoose, kChooseHint},
      {kRecords, ""},
      {kSpeed, ""},
      {kAgain, ""},
      {kQuit, ""},
  }};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    MenuRow(canvas, platform::web::MenuRowY(static_cast<int>(i)), entries[i]);
  }
  // The browser takes a tap on a cap as its key.
  for (const auto& cap : platform::web::kMenuCaps) {
    // Labels and caps both take their height from MenuRowY, so a change of the row spacing moves
    // them together.
    const int y = platform::web::MenuRowY(cap.row);
    KeyCap(canvas, {cap.x, y, cap.width, platform::web::kMenuCapHeight}, cap.legend);
  }
  canvas.CentredText(462, CP437("Elige una opción"), kSmall);
  return canvas.image();
}

// --- fondo.rle --------------------------------------------------------------------

// Where the game draws the board with its frame, and its two numbers.
constexpr Rect kBoardArea = {161, 81, 319, 319};
// The top-left corner of the first digit; the box, the zeros and the label's horizontal position
// follow from it.
constexpr Point kHitsAt = {185, 454};
constexpr Point kTotalAt = {490, 454};

// A labelled panel on which the game writes a five-digit number at `digits`;
// it shows 00000 until then.
void ScorePanel(Canvas& canvas, Point digits, std::string_view label) {
  constexpr TextStyle kStyle = Shadowed(kLightCyan);
  // Centres the label over five digits of 24 pixels. "TOTAL" is 80 wide and starts 20 pixels in;
  // "ACIERTOS" is 128 wide and starts 4 pixels left of the digits.
  canvas.Text({digits.x + (120 - TextWidth(label, kStyle)) / 2, 410}, label, kStyle);
  // The width is 120 for the digits and 4 on either side; the height is 4 above, 24 for the digits
  // and 2 below.
  Box(canvas, {digits.x - 4, digits.y - 4, 128, 30}, kDigitBackground, kLightGrey);
  const picture::Image zero = DigitImage(0);
  for (int k = 0; k < 5; ++k) canvas.Paste({digits.x + picture::kDigitSize * k, digits.y}, zero);
}

// A picture of the board's squares with its name under it, at one side of the board.
void LegendItem(Canvas& canvas, int centre_x, int y, const pantalla::Sprite& sprite,
                std::string_view name) {
  // The 80-pixel box is centred on centre_x, and the sprite starts 4 pixels inside it, leaving 72
  // for the enlarged picture.
  Box(canvas, {centre_x - 40, y - 4, 80, 80}, kBlack, kDarkGrey);
  canvas.Sprite({centre_x - 36, y}, sprite, 3);
  // The name starts 6 pixels below the box. "Estropeado" is 80 pixels wide, so around centre 80 it
  // starts at x = 40.
  canvas.Text({centre_x - TextWidth(name, kSmall) / 2, y + 82}, name, kSmall);
}

picture::Image Fondo() {
  Canvas canvas(kWidth, kHeight);
  canvas.Dither({0, 0, kWidth, kHeight}, kBlack, kBlue, 5);
  // Replaces the top 56 rows of the dither, so it has to follow it and precede the headline.
  canvas.Gradient({0, 0, kWidth, 56}, kRed, kBlack);
  Headline(canvas, 8, kName, 2, kYellow, kRed);
  // Reaches 4 pixels beyond the board area on each side: from (157, 77), 327 pixels wide and high.
  Box(canvas, {kBoardArea.x - 4, kBoardArea.y - 4, kBoardArea.w + 8, kBoardArea.h + 8}, kBlack,
      kDarkGrey);
  LegendItem(canvas, 80, 100, ComputerSprite, CP437("Ordenador"));
  LegendItem(canvas, 80, 240, SpoiledComputerSprite4, CP437("Estropeado"));
  LegendItem(canvas, 560, 100, EnemySprite, CP437("Zurpilonero"));
  LegendItem(canvas, 560, 240, SmashedEnemySprite, CP437("¡Aplastado!"));
  ScorePanel(canvas, kHitsAt, CP437("ACIERTOS"));
  ScorePanel(canvas, kTotalAt, CP437("TOTAL"));
  canvas.Text({340, 460}, CP437("Esc: terminar"), kSmall);
  return canvas.image();
}

// --- fin.rle ----------------------------------------------------------------------

picture::Image Fin() {
  Canvas canvas(kWidth, kHeight);
  canvas.Gradient({0, 0, kWidth, kHeight}, kBlack, kRed);
  Headline(canvas, 60, CP437("FIN DEL JUEGO"), 4, kLightRed, kRed);
  SpriteRow(canvas, 190,
            {&SpoiledComputerSprite2, &SpoiledComputerSprite3, &EnemySprite,
             &SpoiledComputerSprite4, &SpoiledComputerSprite2},
            3, 16);
  CentredBlock(canvas, 310, CP437("Los zurpiloneros han estropeado\ntodos los ordenadores."), kBody,
               36);
  canvas.CentredText(420, CP437("La oficina ya no funciona."), Shadowed(kLightGrey));
  return canvas.image();
}

// --- menupas.rle ------------------------------------------------------------------

// Rays of light from the centre of the picture.
void Sunburst(Canvas& canvas, Point centre) {
  // The end points come in pairs mirrored through the middle of the picture: x = 40 sends one ray
  // to the top edge, 40 pixels from the left, and one to the bottom edge, 40 pixels from the
  // right. The second loop does the same for the sides.
  for (int x = 0; x < kWidth; x += 40) {
    canvas.Line(centre, {x, 0}, kBlue, 3);
    canvas.Line(centre, {kWidth - 1 - x, kHeight - 1}, kBlue, 3);
  }
  for (int y = 0; y < kHeight; y += 40) {
    canvas.Line(centre, {0, y}, kBlue, 3);
    canvas.Line(centre, {kWidth - 1, kHeight - 1 - y}, kBlue, 3);
  }
}

struct Sparkle {
  Point at;
  int size;  // a star's radius; below 6, a round bit of confetti
  std::uint8_t colour;
};

// Stars and confetti in the margins, clear of the words.
constexpr std::array<Sparkle, 16> kSparkles = {{
    {{64, 70}, 26, kYellow},
    {{576, 70}, 26, kYellow},
    {{56, 196}, 16, kLightCyan},
    {{584, 196}, 16, kLightCyan},
    {{84, 428}, 20, kYellow},
    {{556, 428}, 20, kYellow},
    {{128, 24}, 4, kLightMagenta},
    {{512, 24}, 4, kLightGreen},
    {{24, 128}, 3, kLightGreen},
    {{616, 128}, 3, kLightMagenta},
    {{100, 132}, 4, kLightRed},
    {{540, 132}, 4, kLightRed},
    {{30, 300}, 4, kYellow},
    {{610, 300}, 4, kYellow},
    {{150, 460}, 3, kLightCyan},
    {{490, 460}, 3, kLightCyan},
}};

picture::Image Menupas() {
  Canvas canvas(kWidth, kHeight);
  canvas.Gradient({0, 0, kWidth, kHeight}, kBlack, kBlue);
  // The rays cross the whole picture, so they go in before the sparkles and the words.
  Sunburst(canvas, {kWidth / 2, 230});
  for (const Sparkle& sparkle : kSparkles) {
    if (sparkle.size < 6) {
      canvas.Disc(sparkle.at, sparkle.size, sparkle.colour);
    } else {
      Star(canvas, sparkle.at, sparkle.size, sparkle.colour);
    }
  }
  Headline(canvas, 40, CP437("¡ENHORABUENA!"), 4, kYellow, kGreen);
  // The 6 is part of the drawn words and follows no constant.
  CentredBlock(canvas, 140, CP437("Has llegado al nivel 6:\n¡cuánto has aguantado!"), kBody, 36);
  SpriteRow(
      canvas, 240,
      {&ComputerSprite, &SmashedEnemySprite, &ComputerSprite, &SmashedEnemySprite, &ComputerSprite},
      3, 16);
  canvas.CentredText(350, CP437("Eres el terror de los zurpiloneros."), Shadowed(kLightGreen));
  canvas.CentredText(420, kPressKey, Outlined(kWhite));
  return canvas.image();
}

// The entries hold functions, not images, so a picture is drawn only when its draw is called.
// assetgen uses the names as output file names and adds .png for the PNG copies.
constexpr std::array<PictureFile, 6> kPictures = {{
    {"portada.rle", Portada},
    {"historia.rle", Historia},
    {"menu.rle", Menu},
    {"fondo.rle", Fondo},
    {"fin.rle", Fin},
    {"menupas.rle", Menupas},
}};

}  // namespace

std::span<const PictureFile> Pictures() {
  // The span points into a constant with static storage, so it stays valid for the whole run.
  return kPictures;
}

}  // namespace assetgen
