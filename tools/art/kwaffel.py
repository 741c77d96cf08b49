"""Kwaffel, the game's mascot, as SVG fragments, plus a few drawing helpers.

Kwaffel is a round blue creature with a red tuft of hair, big eyes and a
yellow beak that smiles. Every picture draws him with `kwaffel()`, so he
looks the same everywhere; only his pose changes.

Local coordinates: the origin is the middle of the body, y grows downwards;
the feet reach y = 100 and the hair y = -128. Arm and hand positions are given
in these coordinates.
"""
import math

INK = "#1d2b4f"          # outline colour
BLUE = "#3a8ff0"
BLUE_DARK = "#2a6fc8"
BELLY = "#c4e6ff"
HAIR = "#e8322c"
HAIR_DARK = "#b71c1c"
BEAK = "#ffd21f"
BEAK_DARK = "#e0a000"
FEET = "#ff9f1a"
GLOVE = "#ffffff"
CHEEK = "#ff7b9c"

FONT = "Comic Neue"      # friendly rounded hand-lettering for texts in pictures
FONT_PLAIN = "Liberation Sans"


def _arm(shoulder, hand, bend):
    (x0, y0), (x1, y1) = shoulder, hand
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1
    cx, cy = mx - dy / length * bend, my + dx / length * bend
    d = f"M{x0},{y0} Q{cx:.1f},{cy:.1f} {x1},{y1}"
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="21" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{BLUE}" stroke-width="14" stroke-linecap="round"/>')


def hand(x, y, r=12, thumb=1):
    """A round white cartoon glove; thumb = +1 / -1 picks the side of the thumb, 0 none."""
    out = ""
    if thumb:
        out += (f'<ellipse cx="{x + thumb * r * 0.85}" cy="{y - r * 0.35}" rx="{r * 0.42}" ry="{r * 0.55}" '
                f'fill="{GLOVE}" stroke="{INK}" stroke-width="3" transform="rotate({thumb * 25} {x} {y})"/>')
    out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GLOVE}" stroke="{INK}" stroke-width="3"/>'
    out += (f'<path d="M{x - r * 0.45},{y - r * 0.1} q{r * 0.45},{r * 0.35} {r * 0.9},0" fill="none" '
            f'stroke="#b8c4d8" stroke-width="2" stroke-linecap="round"/>')
    return out


def head(gaze=(0, 0), mouth="smile", eyes="open", brows=None, hair=True):
    """Kwaffel's head, centred at (0, -45); also used alone for the icon."""
    gx, gy = gaze
    p = []
    if hair:
        p.append(
            f'<path d="M-30,-82 C-46,-104 -34,-122 -20,-112 C-22,-132 -4,-140 2,-118 '
            f'C8,-140 30,-134 22,-110 C38,-118 48,-100 32,-80 Z" fill="{HAIR}" stroke="{INK}" '
            f'stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M-16,-100 C-14,-110 -8,-114 -4,-108 M10,-104 C14,-114 20,-116 22,-110" '
            f'fill="none" stroke="{HAIR_DARK}" stroke-width="3" stroke-linecap="round"/>')
    p.append(f'<circle cx="0" cy="-45" r="50" fill="{BLUE}" stroke="{INK}" stroke-width="3.5"/>')
    p.append('<ellipse cx="-18" cy="-72" rx="16" ry="9" fill="#ffffff" opacity="0.35" transform="rotate(-25 -18 -72)"/>')
    # cheeks
    p.append(f'<circle cx="-34" cy="-28" r="8" fill="{CHEEK}" opacity="0.7"/>'
             f'<circle cx="34" cy="-28" r="8" fill="{CHEEK}" opacity="0.7"/>')
    # eyes
    if eyes == "happy":
        for ex in (-18, 18):
            p.append(f'<path d="M{ex - 11},-52 Q{ex},-66 {ex + 11},-52" fill="none" stroke="{INK}" '
                     f'stroke-width="4.5" stroke-linecap="round"/>')
    else:
        for ex in (-18, 18):
            p.append(f'<ellipse cx="{ex}" cy="-55" rx="14" ry="17" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
                     f'<circle cx="{ex + gx * 5}" cy="{-53 + gy * 6}" r="7.5" fill="{INK}"/>'
                     f'<circle cx="{ex + gx * 5 + 2.5}" cy="{-56 + gy * 6}" r="2.6" fill="#ffffff"/>')
    if brows == "think":
        p.append(f'<path d="M-30,-78 Q-19,-84 -8,-78" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
                 f'<path d="M8,-82 Q19,-92 30,-84" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    elif brows == "glad":
        p.append(f'<path d="M-30,-79 Q-19,-87 -8,-80" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
                 f'<path d="M8,-80 Q19,-87 30,-79" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    # beak: a wide yellow bill that smiles
    if mouth == "open":
        p.append(f'<path d="M-27,-34 Q0,-46 27,-34 Q30,-28 24,-24 Q0,-30 -24,-24 Q-30,-28 -27,-34 Z" '
                 f'fill="{BEAK}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                 f'<path d="M-22,-25 Q0,-30 22,-25 Q16,-4 0,-3 Q-16,-4 -22,-25 Z" fill="#c62828" '
                 f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                 f'<path d="M-10,-8 Q0,-16 10,-8 Q6,-3 0,-3 Q-6,-3 -10,-8 Z" fill="#ff8a80"/>'
                 f'<path d="M-22,-25 Q0,-30 22,-25 Q18,-19 0,-18 Q-18,-19 -22,-25 Z" fill="{BEAK}" '
                 f'stroke="{INK}" stroke-width="2.5" opacity="0"/>')
    elif mouth == "hmm":
        p.append(f'<path d="M-22,-34 Q0,-44 22,-34 Q26,-24 16,-20 Q0,-16 -16,-20 Q-26,-24 -22,-34 Z" '
                 f'fill="{BEAK}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                 f'<path d="M-14,-26 Q0,-28 14,-24" fill="none" stroke="{BEAK_DARK}" stroke-width="3" '
                 f'stroke-linecap="round"/>')
    else:
        p.append(f'<path d="M-27,-35 Q0,-46 27,-35 Q32,-27 24,-20 Q0,-2 -24,-20 Q-32,-27 -27,-35 Z" '
                 f'fill="{BEAK}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                 f'<path d="M-22,-27 Q0,-12 22,-27" fill="none" stroke="{BEAK_DARK}" stroke-width="3" '
                 f'stroke-linecap="round"/>'
                 f'<ellipse cx="-8" cy="-38" rx="7" ry="2.5" fill="#fff6b0"/>')
    return "".join(p)


def kwaffel(x, y, s=1.0, left=(-62, 40), right=(62, 40), bend_left=-14, bend_right=14,
            gaze=(0, 0), mouth="smile", eyes="open", brows=None, thumbs=(-1, 1),
            behind="", front="", flip=False, feet=True):
    """The whole Kwaffel at (x, y), scale s. left/right are the hand positions.
    behind / front: extra SVG drawn in his local coordinates behind him or over him."""
    t = f"translate({x},{y}) scale({-s if flip else s},{s})"
    p = [f'<g transform="{t}">', behind]
    p.append(f'<ellipse cx="0" cy="104" rx="62" ry="9" fill="#000000" opacity="0.16"/>')
    if feet:
        for fx in (-24, 24):
            p.append(f'<ellipse cx="{fx}" cy="93" rx="21" ry="10" fill="{FEET}" stroke="{INK}" stroke-width="3"/>')
    p.append(f'<ellipse cx="0" cy="38" rx="50" ry="54" fill="{BLUE}" stroke="{INK}" stroke-width="3.5"/>')
    p.append(f'<ellipse cx="0" cy="48" rx="31" ry="36" fill="{BELLY}"/>')
    p.append(head(gaze, mouth, eyes, brows))
    p.append(_arm((-40, 12), left, bend_left))
    p.append(_arm((40, 12), right, bend_right))
    p.append(hand(left[0], left[1], thumb=thumbs[0]))
    p.append(hand(right[0], right[1], thumb=thumbs[1]))
    p.append(front)
    p.append("</g>")
    return "".join(p)


def svg(width, height, body, vw=None, vh=None):
    vw, vh = vw or width, vh or height
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {vw} {vh}">{body}</svg>')


def text(x, y, s, size, fill="#1d2b4f", anchor="middle", weight="bold", font=FONT, extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x}" y="{y}" font-family="{font}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" {extra}>{s}</text>')


def outlined_text(x, y, s, size, fill, outline="#ffffff", width=6, anchor="middle", font=FONT):
    return (text(x, y, s, size, fill=outline, anchor=anchor, font=font,
                 extra=f'stroke="{outline}" stroke-width="{width}" stroke-linejoin="round"')
            + text(x, y, s, size, fill=fill, anchor=anchor, font=font))


def cloud(x, y, s=1.0, opacity=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})" opacity="{opacity}">'
            '<ellipse cx="0" cy="0" rx="46" ry="22" fill="#ffffff"/>'
            '<circle cx="-20" cy="-12" r="20" fill="#ffffff"/><circle cx="12" cy="-18" r="26" fill="#ffffff"/>'
            '<circle cx="36" cy="-4" r="16" fill="#ffffff"/></g>')


def sun(x, y, r=42, face=True):
    rays = "".join(
        f'<path d="M{x + math.cos(a) * (r + 8):.1f},{y + math.sin(a) * (r + 8):.1f} '
        f'L{x + math.cos(a) * (r + 26):.1f},{y + math.sin(a) * (r + 26):.1f}" stroke="#ffb300" '
        f'stroke-width="7" stroke-linecap="round"/>'
        for a in [k * math.pi / 6 for k in range(12)])
    out = rays + f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffe14d" stroke="#ffb300" stroke-width="4"/>'
    if face:
        out += (f'<circle cx="{x - 13}" cy="{y - 6}" r="4.5" fill="{INK}"/><circle cx="{x + 13}" cy="{y - 6}" r="4.5" fill="{INK}"/>'
                f'<path d="M{x - 16},{y + 10} Q{x},{y + 24} {x + 16},{y + 10}" fill="none" stroke="{INK}" '
                f'stroke-width="4" stroke-linecap="round"/>'
                f'<circle cx="{x - 24}" cy="{y + 8}" r="6" fill="{CHEEK}" opacity="0.5"/>'
                f'<circle cx="{x + 24}" cy="{y + 8}" r="6" fill="{CHEEK}" opacity="0.5"/>')
    return out


def sky(width, height, top="#6ec6ff", bottom="#e3f4ff", id_="sky"):
    return (f'<defs><linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{width}" height="{height}" fill="url(#{id_})"/>')


def hills(width, y, colours=("#8bd46e", "#5cb847")):
    back, front = colours
    return (f'<path d="M0,{y} C{width * 0.2},{y - 70} {width * 0.4},{y - 60} {width * 0.55},{y - 20} '
            f'C{width * 0.7},{y - 90} {width * 0.9},{y - 70} {width},{y - 30} L{width},{y + 400} L0,{y + 400} Z" fill="{back}"/>'
            f'<path d="M0,{y + 30} C{width * 0.3},{y - 10} {width * 0.6},{y + 40} {width},{y + 10} '
            f'L{width},{y + 400} L0,{y + 400} Z" fill="{front}"/>')


def flower(x, y, colour="#ff5fa2", s=1.0):
    petals = "".join(f'<circle cx="{x + math.cos(a) * 7 * s:.1f}" cy="{y + math.sin(a) * 7 * s:.1f}" r="{5 * s}" fill="{colour}"/>'
                     for a in [k * math.pi * 2 / 5 for k in range(5)])
    return (f'<path d="M{x},{y} L{x},{y + 22 * s}" stroke="#2e7d32" stroke-width="{3 * s}"/>' + petals
            + f'<circle cx="{x}" cy="{y}" r="{4 * s}" fill="#ffd21f"/>')


def bubble(x, y, w, h, tail_x, tail_y, fill="#ffffff"):
    """A rounded speech bubble with its top-left at (x, y) and a tail pointing at (tail_x, tail_y)."""
    cx = x + w / 2
    return (f'<path d="M{cx - 18},{y + h - 4} L{tail_x},{tail_y} L{cx + 14},{y + h - 4} Z" fill="{fill}" '
            f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{min(w, h) / 2.6}" fill="{fill}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M{cx - 16},{y + h - 4} L{cx + 12},{y + h - 4}" stroke="{fill}" stroke-width="6"/>')


def thought(x, y, w, h, tail_x, tail_y):
    """A cloud-shaped thought bubble with little dots leading to (tail_x, tail_y)."""
    cx, cy = x + w / 2, y + h / 2
    bumps = ""
    n = 10
    for k in range(n):
        a = 2 * math.pi * k / n
        bx, by = cx + math.cos(a) * w / 2 * 0.86, cy + math.sin(a) * h / 2 * 0.8
        bumps += f'<circle cx="{bx:.1f}" cy="{by:.1f}" r="{min(w, h) * 0.22:.1f}" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
    inner = f'<ellipse cx="{cx}" cy="{cy}" rx="{w / 2 * 0.9}" ry="{h / 2 * 0.85}" fill="#ffffff"/>'
    dots = ""
    for k, r in enumerate((9, 6, 4)):
        f = (k + 1) / 4
        dx, dy = cx + (tail_x - cx) * (0.55 + f * 0.45), cy + (tail_y - cy) * (0.55 + f * 0.45)
        dots += f'<circle cx="{dx:.1f}" cy="{dy:.1f}" r="{r}" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>'
    return dots + bumps + inner
