#pragma once

#include <QColor>

namespace mawarin::assets {

// The game's colours, in one place so that the disc, the panels and the button agree. Nothing
// that stays visible in a see-through picture may be pure white, which is its clear colour.
struct Palette {
  // Field and panels: a dark slate that keeps the eye on the disc and the mark.
  static QColor FieldCentre() { return {0x2b, 0x34, 0x45}; }
  static QColor FieldEdge() { return {0x17, 0x1c, 0x26}; }
  static QColor Track() { return {0x22, 0x29, 0x37}; }
  static QColor TrackEdge() { return {0x31, 0x3a, 0x4c}; }
  static QColor TickMinor() { return {0x46, 0x51, 0x66}; }
  static QColor TickMajor() { return {0x6b, 0x78, 0x8f}; }

  static QColor Panel() { return {0x22, 0x29, 0x35}; }
  static QColor PanelLight() { return {0x34, 0x3d, 0x4d}; }
  static QColor PanelDark() { return {0x15, 0x19, 0x21}; }
  static QColor Display() { return {0x13, 0x17, 0x1f}; }
  static QColor DisplayRule() { return {0x2a, 0x31, 0x3e}; }
  static QColor Caption() { return {0x8e, 0x9a, 0xad}; }
  static QColor Faint() { return {0x4e, 0x59, 0x6c}; }

  // The disc: a pale face, a coral arrow, a dark hub.
  static QColor FaceLight() { return {0xe9, 0xed, 0xf2}; }
  static QColor FaceShade() { return {0xb4, 0xbe, 0xcc}; }
  static QColor FaceRim() { return {0x7c, 0x88, 0x9c}; }
  static QColor FaceDetail() { return {0x9d, 0xa8, 0xb9}; }
  static QColor Arrow() { return {0xe2, 0x4f, 0x3c}; }
  static QColor ArrowDark() { return {0x9e, 0x2c, 0x20}; }
  static QColor Hub() { return {0x2c, 0x33, 0x40}; }

  // The mark and the figures: amber, the one warm colour on the board.
  static QColor Mark() { return {0xff, 0xb3, 0x2e}; }
  static QColor MarkLight() { return {0xff, 0xdf, 0x94}; }
  static QColor MarkDark() { return {0xc9, 0x78, 0x0c}; }
  static QColor Figure() { return {0xff, 0xbf, 0x45}; }
  static QColor LineFigure() { return {0xd9, 0xe0, 0xea}; }

  // The start button.
  static QColor Button() { return {0x2f, 0xa3, 0x7c}; }
  static QColor ButtonLight() { return {0x4c, 0xc3, 0x98}; }
  static QColor ButtonDark() { return {0x1d, 0x6e, 0x53}; }
  static QColor ButtonText() { return {0xf4, 0xfb, 0xf7}; }
  static QColor ButtonOff() { return {0x3a, 0x42, 0x50}; }
  static QColor ButtonOffText() { return {0x70, 0x7a, 0x8b}; }
};

}  // namespace mawarin::assets
