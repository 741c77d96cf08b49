#pragma once

#include <QColor>

// The colours of the screens, each named once.
namespace Palette {

// Surfaces.
inline constexpr QColor WindowGrey(0xE0, 0xE0, 0xE0);   // the background of every screen
inline constexpr QColor PanelYellow(0xFF, 0xFF, 0xC0);  // frames, the icon tile, lists, texts
inline constexpr QColor LineGrey(0x80, 0x80, 0x80);     // drawn lines and frame edges
inline constexpr QColor SurfaceGrey(0xC0, 0xC0, 0xC0);  // the help roll's surfaces
inline constexpr QColor Black(0x00, 0x00, 0x00);

// Text.
inline constexpr QColor DarkRed(0xC0, 0x00, 0x00);   // the sum's numbers, the score, options
inline constexpr QColor Red(0xFF, 0x00, 0x00);       // the game's name, headings, the player
inline constexpr QColor Navy(0x00, 0x00, 0x80);      // instructions and headings
inline constexpr QColor Blue(0x00, 0x00, 0xFF);      // captions and links
inline constexpr QColor DeepBlue(0x00, 0x00, 0xC0);  // settings captions, the score list, farewell

// Button faces.
inline constexpr QColor OperationFace(0xC0, 0xC0, 0xFF);  // + - x :
inline constexpr QColor NumberFace(0x80, 0xFF, 0xFF);     // 1 ... 0,001
inline constexpr QColor YellowFace(0xFF, 0xFF, 0x00);     // Starten, Juist ?
inline constexpr QColor GreenFace(0x00, 0xFF, 0x00);      // Volgende, Nog eens, Sluiten
inline constexpr QColor LightCyanFace(0xC0, 0xFF, 0xFF);  // Sluiten of the top 10
inline constexpr QColor CyanFace(0x00, 0xFF, 0xFF);       // Sluiten of the help

}  // namespace Palette
