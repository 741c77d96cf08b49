"""Small pictures stored inside the program: the maker's logo, the mascot icon,
the seven icon-bar tiles (42 x 42), the two verdict faces (32 x 32) and the
pointing-hand cursor (32 x 32, hot spot at 13,5).

The tiles are drawn straight on a 42-pixel grid, so lines fall on whole pixels.
"""
from kwaffel import BEAK, BLUE, CHEEK, FONT, HAIR, INK, head, text

GOLD, GOLD_DARK = "#ffc83d", "#8a5a00"


# ---------------------------------------------------------------- maker's logo (360 x 204)
def emblem(x, y, r):
    """The maker's emblem: a red disc with a white Z and a little yellow star."""
    z = (f'M{x - r * 0.45},{y - r * 0.42} L{x + r * 0.45},{y - r * 0.42} L{x - r * 0.45},{y + r * 0.42} '
         f'L{x + r * 0.45},{y + r * 0.42}')
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#e53935" stroke="{INK}" stroke-width="{max(1, r * 0.09):.2f}"/>'
            f'<path d="{z}" fill="none" stroke="#ffffff" stroke-width="{r * 0.26:.2f}" stroke-linejoin="round" '
            f'stroke-linecap="round"/>')


def logo():
    letters = "ZOPRAX"
    colours = ["#e53935", "#fb8c00", "#fdd835", "#43a047", "#1e88e5", "#8e24aa"]
    p = ['<rect width="360" height="204" fill="#e0e0e0"/>',
         f'<rect x="6" y="6" width="348" height="192" rx="26" fill="#ffffff" stroke="{INK}" stroke-width="4"/>',
         '<rect x="14" y="14" width="332" height="176" rx="20" fill="none" stroke="#1e88e5" stroke-width="2" stroke-dasharray="8 6"/>']
    p.append(emblem(62, 80, 40))
    # a small star on the emblem's edge, for sparkle
    p.append('<path d="M92,42 l5,11 12,1 -9,8 3,12 -11,-6 -11,6 3,-12 -9,-8 12,-1 Z" fill="#fdd835" stroke="#1d2b4f" stroke-width="2"/>')
    x = 118
    widths = {"Z": 32, "O": 37, "P": 32, "R": 34, "A": 35, "X": 34}
    for ch, col in zip(letters, colours):
        p.append(text(x + widths[ch] / 2, 102, ch, 46, fill="#ffffff", font="Liberation Sans",
                      extra=f'stroke="{INK}" stroke-width="9" stroke-linejoin="round"'))
        p.append(text(x + widths[ch] / 2, 102, ch, 46, fill=col, font="Liberation Sans"))
        x += widths[ch]
    p.append(text(180, 158, "educatieve software", 28, fill="#1e3a8a", font=FONT))
    p.append('<path d="M60,172 Q180,186 300,172" fill="none" stroke="#fdd835" stroke-width="5" stroke-linecap="round"/>')
    return "".join(p)


# ---------------------------------------------------------------- mascot (Kwaffel's head)
def mascot_svg(small=False):
    if small:
        # fewer, bolder shapes so the head still reads at 16 and 32 pixels
        body = (f'<path d="M-34,-80 C-52,-112 -30,-130 -14,-112 C-10,-134 14,-134 16,-112 C32,-128 54,-110 34,-80 Z" '
                f'fill="{HAIR}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<circle cx="0" cy="-45" r="52" fill="{BLUE}" stroke="{INK}" stroke-width="6"/>'
                f'<ellipse cx="-19" cy="-58" rx="16" ry="19" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
                f'<ellipse cx="19" cy="-58" rx="16" ry="19" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
                f'<circle cx="-16" cy="-55" r="9" fill="{INK}"/><circle cx="22" cy="-55" r="9" fill="{INK}"/>'
                f'<path d="M-32,-34 Q0,-48 32,-34 Q38,-24 26,-14 Q0,6 -26,-14 Q-38,-24 -32,-34 Z" fill="{BEAK}" '
                f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    else:
        body = head(gaze=(0.3, 0.2), mouth="smile", brows=None)
    box = "-66 -127 132 132" if small else "-76 -146 152 152"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="{box}">'
            f'{body}</svg>')


# ---------------------------------------------------------------- icon-bar tiles (42 x 42)
def tile(content):
    """A raised grey button: light top-left edges, dark bottom-right edges."""
    return ('<g shape-rendering="crispEdges">'
            '<rect x="0" y="0" width="42" height="42" fill="#404040"/>'
            '<rect x="0" y="0" width="41" height="41" fill="#ffffff"/>'
            '<rect x="1" y="1" width="40" height="40" fill="#808080"/>'
            '<rect x="1" y="1" width="39" height="39" fill="#e8e8e8"/>'
            '<rect x="2" y="2" width="38" height="38" fill="#c0c0c0"/>'
            '</g>' + content)


def icon_info():
    # a golden key lying diagonally, the emblem set in its bow
    return (f'<g transform="rotate(-40 21 21)">'
            f'<rect x="19" y="18.5" width="19" height="5" rx="1.5" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1.3"/>'
            f'<rect x="29" y="22" width="3.5" height="6" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1.3"/>'
            f'<rect x="34" y="22" width="3.5" height="8" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1.3"/>'
            f'<circle cx="12.5" cy="21" r="10" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
            f'<path d="M5.5,17 A8,8 0 0 1 11,12" fill="none" stroke="#fff3c4" stroke-width="1.6" stroke-linecap="round"/>'
            '</g>' + emblem(12.8, 24.2, 6.3))


def icon_music():
    lines = "".join(f'<path d="M6,{y + 0.5} L36,{y + 0.5}" stroke="#606060" stroke-width="1"/>' for y in (12, 16, 20, 24, 28))
    return ('<rect x="4" y="8" width="34" height="25" rx="2" fill="#ffffff" stroke="#707070" stroke-width="1"/>' + lines +
            # two beamed eighth notes
            '<ellipse cx="13" cy="28" rx="4.2" ry="3.2" fill="#d32f2f" transform="rotate(-20 13 28)"/>'
            '<ellipse cx="27" cy="24" rx="4.2" ry="3.2" fill="#1565c0" transform="rotate(-20 27 24)"/>'
            '<path d="M16.6,27 L16.6,10 M30.6,23 L30.6,6" stroke="#1d2b4f" stroke-width="1.8"/>'
            '<path d="M16.6,10.5 L30.6,6.5 L30.6,10.5 L16.6,14.5 Z" fill="#1d2b4f"/>'
            '<path d="M7,36 l0,0" stroke="none"/>')


def icon_help():
    return ('<path d="M9,7 L31,7 L35,10 L35,36 L12,36 L9,33 Z" fill="#f5f5f5" stroke="#5e5e5e" stroke-width="1"/>'
            '<path d="M7,6 L30,6 L30,34 L7,34 Z" fill="#7b1fa2" stroke="#3c0a52" stroke-width="1.5" stroke-linejoin="round"/>'
            '<path d="M30,6 L33,9 L33,37 L10,37 L7,34 L30,34 Z" fill="#ffffff" stroke="#3c0a52" stroke-width="1.2" stroke-linejoin="round"/>'
            '<path d="M31,10 L31,35 M12,35.5 L31,35.5" stroke="#bdbdbd" stroke-width="0.8"/>'
            '<path d="M9.5,6 L9.5,34" stroke="#4a0f66" stroke-width="2"/>'
            + text(19.5, 29, "?", 24, fill="#ffeb3b", font="Liberation Sans",
                   extra='stroke="#3c0a52" stroke-width="1.2" paint-order="stroke"'))


def icon_tools():
    return (  # spanner, lower-left to upper-right
        '<g transform="rotate(45 21 21)">'
        '<rect x="18.5" y="9" width="5" height="26" rx="2" fill="#b0bec5" stroke="#37474f" stroke-width="1.3"/>'
        '<path d="M14,4 L14,10 A7,7 0 0 0 28,10 L28,4 L24,4 L24,9 L18,9 L18,4 Z" fill="#b0bec5" stroke="#37474f" '
        'stroke-width="1.3" stroke-linejoin="round"/>'
        '<circle cx="21" cy="33" r="4.8" fill="#b0bec5" stroke="#37474f" stroke-width="1.3"/>'
        '<circle cx="21" cy="33" r="2" fill="#c0c0c0" stroke="#37474f" stroke-width="1"/>'
        '</g>'
        # hammer, lower-right to upper-left
        '<g transform="rotate(-45 21 21)">'
        '<rect x="19" y="12" width="5" height="26" rx="2" fill="#c68642" stroke="#5d3a1a" stroke-width="1.3"/>'
        '<rect x="11" y="5" width="21" height="9" rx="1.5" fill="#607d8b" stroke="#263238" stroke-width="1.3"/>'
        '<rect x="12.5" y="6.5" width="18" height="2" fill="#b0bec5"/>'
        '</g>')


def icon_exit():
    return (  # door frame with a dark doorway, the door swung open outwards, a green arrow going in
        '<rect x="15" y="4" width="18" height="35" fill="#5d4037" stroke="#3e2723" stroke-width="1"/>'
        '<rect x="18" y="7" width="12" height="32" fill="#1b1b2f"/>'
        '<path d="M30,7 L38,4 L38,40 L30,39 Z" fill="#d7a86e" stroke="#6d4c41" stroke-width="1.2" stroke-linejoin="round"/>'
        '<path d="M33,9 L36,8 L36,19 L33,19.5 Z M33,24 L36,23.5 L36,35 L33,34.5 Z" fill="none" stroke="#a1724a" stroke-width="0.9"/>'
        '<circle cx="32" cy="22" r="1.1" fill="#ffd54f"/>'
        '<path d="M3,19 L12,19 L12,13 L24,22.5 L12,32 L12,26 L3,26 Z" fill="#2ecc40" stroke="#0b6b1a" stroke-width="1.5" '
        'stroke-linejoin="round"/>'
        '<path d="M5,20.5 L13,20.5" stroke="#a5f5a5" stroke-width="1.2"/>')


def icon_progress():
    return (  # a small bar chart on a white card: three bars growing, red, orange, green
        '<rect x="5" y="5" width="32" height="32" rx="2" fill="#ffffff" stroke="#707070" stroke-width="1"/>'
        '<path d="M9,9 L9,33 L34,33" fill="none" stroke="#1d2b4f" stroke-width="1.6" stroke-linejoin="round"/>'
        '<path d="M9.5,19.5 L33,19.5 M9.5,26.5 L33,26.5" stroke="#d0d0d0" stroke-width="0.8"/>'
        '<rect x="12" y="24" width="5.5" height="9" fill="#d63a2f" stroke="#6b1a14" stroke-width="1"/>'
        '<rect x="19.5" y="18" width="5.5" height="15" fill="#f09a1a" stroke="#7a4a00" stroke-width="1"/>'
        '<rect x="27" y="10" width="5.5" height="23" fill="#2e9e44" stroke="#0b4f1a" stroke-width="1"/>')


TILES = {"icon-info": icon_info, "icon-muziek": icon_music, "icon-help": icon_help,
         "icon-instellen": icon_tools, "icon-voortgang": icon_progress, "icon-sluiten": icon_exit}


# ---------------------------------------------------------------- verdict faces (32 x 32, on blue)
def _face(mouth):
    return ('<rect width="32" height="32" fill="#1e5bd8"/>'
            '<circle cx="16" cy="16" r="13" fill="#ffe14d" stroke="#7a5a00" stroke-width="1.5"/>'
            '<ellipse cx="11.5" cy="12.5" rx="2" ry="2.8" fill="#1d2b4f"/>'
            '<ellipse cx="20.5" cy="12.5" rx="2" ry="2.8" fill="#1d2b4f"/>' + mouth)


def face_good():
    return _face('<path d="M9,18.5 Q16,26.5 23,18.5" fill="none" stroke="#1d2b4f" stroke-width="2.2" stroke-linecap="round"/>'
                 f'<circle cx="8.5" cy="18" r="2" fill="{CHEEK}" opacity="0.7"/><circle cx="23.5" cy="18" r="2" fill="{CHEEK}" opacity="0.7"/>')


def face_bad():
    return _face('<path d="M10,24 Q16,17.5 22,24" fill="none" stroke="#1d2b4f" stroke-width="2.2" stroke-linecap="round"/>'
                 '<path d="M8,9 L13.5,8 M24,9 L18.5,8" stroke="#1d2b4f" stroke-width="1.4" stroke-linecap="round"/>')


# ---------------------------------------------------------------- pointing hand cursor (32 x 32)
def pointing_hand():
    """White hand, black outline, index finger up; the finger tip is at pixel (13, 5)."""
    shapes = [
        '<rect x="11" y="5" width="5" height="16" rx="2.5"/>',          # index finger
        '<rect x="15.5" y="11" width="4.5" height="10" rx="2.25"/>',    # middle finger, folded
        '<rect x="19.5" y="12.5" width="4.5" height="9" rx="2.25"/>',   # ring finger
        '<rect x="23.5" y="14" width="4" height="8.5" rx="2"/>',        # little finger
        '<rect x="5.5" y="15.5" width="9" height="4.5" rx="2.25" transform="rotate(35 10 18)"/>',  # thumb
        '<path d="M9,18 L27.5,18 L27.5,24 Q27.5,29 23,29 L14,29 Q10,29 9,25 Z"/>',  # palm
    ]
    outline = "".join(s.replace("/>", ' fill="#000" stroke="#000" stroke-width="2"/>') for s in shapes)
    fill = "".join(s.replace("/>", ' fill="#fff"/>') for s in shapes)
    creases = ('<path d="M15.8,14 L15.8,19 M19.8,15 L19.8,19.5 M23.7,16 L23.7,20" stroke="#000" stroke-width="0.9"/>')
    # shifted down one pixel so the outline pixel at the finger tip is (13, 5)
    return f'<g transform="translate(0,1)">{outline}{fill}{creases}</g>'
