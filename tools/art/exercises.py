"""The exercise pictures (kwaffel1-8): Kwaffel at work on a sum, one picture per
series. They are drawn on a 377 x 433 canvas and rendered at twice that size so
they stay crisp when stretched.
"""
import math

from kwaffel import INK, hand, kwaffel, outlined_text, text, thought
from scenes import BLUEP, GREEN, ORANGE, PURPLE, RED, YELLOW

EW, EH = 377, 433


def backdrop(top="#fff8c4", bottom="#ffe98a", floor="#ffd54f"):
    return (f'<defs><linearGradient id="bd" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{EW}" height="{EH}" fill="url(#bd)"/>'
            f'<ellipse cx="{EW / 2}" cy="{EH + 60}" rx="{EW}" ry="130" fill="{floor}"/>')


def confetti(seed, n=14, area=(0, 0, EW, 160)):
    cols = [RED, YELLOW, GREEN, BLUEP, ORANGE, PURPLE]
    out, x0, y0, w, h = "", *area
    state = seed
    for k in range(n):
        state = (state * 1103515245 + 12345) % 2 ** 31
        x = x0 + state % w
        state = (state * 1103515245 + 12345) % 2 ** 31
        y = y0 + state % h
        out += f'<circle cx="{x}" cy="{y}" r="{3 + k % 3}" fill="{cols[k % len(cols)]}" opacity="0.75"/>'
    return out


def ex_thinking():
    p = [backdrop("#fffde0", "#fff1a8")]
    p.append(thought(150, 20, 200, 120, 170, 190))
    p.append(text(250, 82, "45,6 ? ?", 32, fill=INK, font="Liberation Sans"))
    p.append(text(250, 118, "= 4,56", 30, fill=RED, font="Liberation Sans"))
    p.append(kwaffel(170, 300, 1.15, left=(-62, 40), right=(10, -10), bend_right=24, gaze=(1, -1), mouth="hmm",
                     brows="think", thumbs=(-1, -1)))
    p.append(outlined_text(70, 90, "?", 64, BLUEP, outline="#ffffff", width=8))
    return "".join(p)


def ex_abacus():
    p = [backdrop("#e8f6ff", "#c9ecff", floor="#90caf9")]
    # abacus held up in front
    ax, ay = 188, 236
    frame = (f'<rect x="{ax - 120}" y="{ay - 80}" width="240" height="170" rx="10" fill="none" stroke="#8d5524" stroke-width="12"/>'
             f'<rect x="{ax - 120}" y="{ay - 80}" width="240" height="170" rx="10" fill="none" stroke="{INK}" stroke-width="3"/>')
    rows = f'<rect x="{ax - 116}" y="{ay - 76}" width="232" height="162" rx="8" fill="#fff3dc"/>'
    cols = [RED, ORANGE, YELLOW, GREEN, BLUEP]
    counts = [4, 5, 6, 2, 7]
    for r in range(5):
        y = ay - 52 + r * 29
        rows += f'<path d="M{ax - 114},{y} L{ax + 114},{y}" stroke="#6d4c41" stroke-width="3"/>'
        for b in range(10):
            x = ax - 98 + b * 17 + (44 if b >= counts[r] else 0)
            rows += f'<ellipse cx="{x}" cy="{y}" rx="8" ry="11" fill="{cols[r]}" stroke="{INK}" stroke-width="2"/>'
    p.append(kwaffel(188, 170, 0.95, left=(-120, 100), right=(120, 100), bend_left=-10, bend_right=10, gaze=(0, 1),
                     mouth="open", brows="glad"))
    p.append(rows + frame)
    p.append(hand(ax - 124, ay + 34) + hand(ax + 124, ay + 34))
    p.append(outlined_text(188, 410, "Tellen maar!", 34, RED, outline="#ffffff", width=7))
    return "".join(p)


def ex_tape():
    p = [backdrop("#f3ffe8", "#d9f5c4", floor="#a5d6a7")]
    # a measuring tape pulled out of its case, held at belly height
    kx, ky, y = 188, 236, 300
    x0, x1 = 62, 318
    p.append(kwaffel(kx, ky, 1.0, left=(x0 + 26 - kx, y - ky), right=(x1 - kx, y - ky), bend_left=-8, bend_right=8,
                     gaze=(1, 0.4), mouth="open", brows="glad", thumbs=(1, -1)))
    tape = f'<rect x="{x0}" y="{y - 11}" width="{x1 - x0 + 14}" height="22" fill="{YELLOW}" stroke="{INK}" stroke-width="3"/>'
    for k in range(0, 27):
        xx = x0 + 10 + k * 10
        tall = 10 if k % 5 == 0 else 5
        tape += f'<path d="M{xx},{y - 10} L{xx},{y - 10 + tall}" stroke="{INK}" stroke-width="1.5"/>'
        if k % 5 == 0 and k:
            tape += text(xx + 0.5, y + 9, str(k), 9, fill=INK, font="Liberation Sans")
    case = (f'<rect x="{x0 - 40}" y="{y - 32}" width="60" height="60" rx="14" fill="{RED}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="{x0 - 10}" cy="{y - 2}" r="14" fill="#ffcdd2" stroke="{INK}" stroke-width="3"/>')
    p.append(tape + case)
    p.append(hand(x0 + 26, y + 16) + hand(x1, y, thumb=-1))
    p.append(text(188, 60, "1 m = 100 cm", 36, fill=BLUEP))
    p.append(text(188, 100, "= 1000 mm", 30, fill=GREEN))
    return "".join(p)


def ex_ruler():
    p = [backdrop("#fff0f5", "#ffd6e6", floor="#f8bbd0")]
    # a big ruler held in front of the belly, tilted a little
    rx, ry, tilt, half = 190, 341, -12, 100
    ruler = [f'<g transform="rotate({tilt} {rx} {ry})">',
             f'<rect x="{rx - 150}" y="{ry - 23}" width="300" height="46" rx="4" fill="#ffe082" stroke="{INK}" stroke-width="3"/>']
    for k in range(0, 29):
        x = rx - 140 + k * 10
        tall = 18 if k % 10 == 0 else 12 if k % 5 == 0 else 7
        ruler.append(f'<path d="M{x},{ry - 23} L{x},{ry - 23 + tall}" stroke="{INK}" stroke-width="1.6"/>')
        if k % 10 == 0:
            ruler.append(text(x, ry + 15, str(k), 13, fill=INK, font="Liberation Sans"))
    ruler.append(text(rx + 133, ry + 15, "cm", 12, fill=RED, font="Liberation Sans"))
    ruler.append("</g>")
    a = math.radians(tilt)
    ends = [(rx + d * math.cos(a), ry + d * math.sin(a) + 6) for d in (-half, half)]
    kx, ky = 188, 262
    (lx, ly), (hx, hy) = ends
    p.append(kwaffel(kx, ky, 1.0, left=(lx - kx, ly - ky), right=(hx - kx, hy - ky), bend_left=-14, bend_right=14,
                     gaze=(0.6, 0.8), mouth="open", brows="glad"))
    p.append("".join(ruler))
    p.append(hand(lx, ly) + hand(hx, hy, thumb=-1))
    p.append(outlined_text(188, 60, "10 mm = 1 cm", 34, PURPLE, outline="#ffffff", width=7))
    p.append(outlined_text(188, 416, "Netjes meten!", 30, RED, outline="#ffffff", width=7))
    return "".join(p)


def ex_calculator():
    p = [backdrop("#ede7ff", "#d6cbff", floor="#b39ddb")]
    p.append(outlined_text(188, 56, "45,6 x 0,1 = ?", 36, PURPLE, outline="#ffffff", width=7))
    kx, ky, ks = 130, 270, 0.95
    cx, cy, cs = 272, 286, 0.72
    p.append(kwaffel(kx, ky, ks, left=(-66, 36), right=((cx - 40 - kx) / ks, (cy + 50 - ky) / ks), bend_left=-14,
                     bend_right=20, gaze=(1, 0.6), mouth="open", brows="glad"))
    calc = [f'<g transform="translate({cx},{cy}) scale({cs})">',
            f'<rect x="-78" y="-100" width="156" height="200" rx="16" fill="#37474f" stroke="{INK}" stroke-width="4"/>',
            f'<rect x="-62" y="-86" width="124" height="44" rx="6" fill="#c5e1a5" stroke="{INK}" stroke-width="3"/>',
            text(54, -53, "4,56", 30, fill="#1b5e20", anchor="end", font="Liberation Sans")]
    keys = [["7", "8", "9", ":"], ["4", "5", "6", "x"], ["1", "2", "3", "-"], ["0", ",", "=", "+"]]
    for r, row in enumerate(keys):
        for c, k in enumerate(row):
            x, y = -60 + c * 31, -30 + r * 31
            col = ORANGE if c == 3 else ("#ef5350" if k == "=" else "#eceff1")
            calc.append(f'<rect x="{x}" y="{y}" width="26" height="26" rx="6" fill="{col}" stroke="{INK}" stroke-width="2"/>')
            calc.append(text(x + 13, y + 19, k, 16, fill=INK if col == "#eceff1" else "#ffffff", font="Liberation Sans"))
    calc.append("</g>")
    p.append("".join(calc))
    p.append(hand(cx - 40, cy + 50, thumb=1))
    p.append(outlined_text(188, 412, "Rekenmachine!", 30, RED, outline="#ffffff", width=7))
    return "".join(p)


def ex_writing():
    p = [backdrop("#e6fffb", "#c2f2ea", floor="#80cbc4")]
    kx, ky, ks = 188, 236, 0.95
    p.append(kwaffel(kx, ky, ks, left=(-70, 88), right=(62, 84), bend_left=-12, bend_right=12, gaze=(0.4, 1),
                     mouth="smile", brows="glad"))
    # the desk hides his feet; a sheet of paper lies on it
    p.append(f'<rect x="0" y="318" width="{EW}" height="{EH - 318}" fill="#bc8a5f"/>'
             f'<rect x="0" y="318" width="{EW}" height="12" fill="#d7a26f"/>'
             f'<path d="M0,330 L{EW},330" stroke="#8d5f36" stroke-width="3"/>')
    sheet = (f'<g transform="rotate(-4 188 372)"><rect x="62" y="330" width="252" height="92" fill="#ffffff" stroke="{INK}" stroke-width="3"/>')
    for k in range(3):
        sheet += f'<path d="M72,{354 + k * 24} L304,{354 + k * 24}" stroke="#90caf9" stroke-width="1.5"/>'
    sheet += text(170, 374, "3,7 x 10 = 37", 23, fill=BLUEP)
    sheet += text(170, 400, "0,5 : 10 = 0,05", 23, fill=RED)
    sheet += '</g>'
    p.append(sheet)
    # pencil in the right hand
    p.append(f'<g transform="rotate(28 262 346)"><rect x="254" y="262" width="16" height="84" fill="{YELLOW}" stroke="{INK}" stroke-width="3"/>'
             f'<path d="M254,346 L262,370 L270,346 Z" fill="#ffccbc" stroke="{INK}" stroke-width="3"/>'
             f'<path d="M258,358 L262,370 L266,358 Z" fill="{INK}"/>'
             f'<rect x="254" y="252" width="16" height="12" fill="#f48fb1" stroke="{INK}" stroke-width="3"/></g>')
    p.append(hand(kx + 62 * ks, ky + 84 * ks, thumb=-1) + hand(kx - 70 * ks, ky + 88 * ks))
    p.append(outlined_text(188, 52, "Even opschrijven!", 32, RED, outline="#ffffff", width=7))
    return "".join(p)


def ex_magnifier():
    p = [backdrop("#fff3e0", "#ffe0b2", floor="#ffcc80")]
    p.append(outlined_text(96, 90, "0,01", 44, PURPLE, outline="#ffffff", width=8))
    p.append(outlined_text(300, 150, "0,1", 34, GREEN, outline="#ffffff", width=7))
    p.append(outlined_text(70, 200, "100", 30, BLUEP, outline="#ffffff", width=6))
    p.append(kwaffel(220, 260, 1.0, left=(-96, -40), right=(70, 50), bend_left=10, gaze=(-1, -0.6), mouth="open",
                     brows="think"))
    # magnifying glass in the left hand, lens over the "0,01"
    p.append(f'<path d="M{220 - 96},{260 - 40} L110,118" stroke="#6d4c41" stroke-width="12" stroke-linecap="round"/>')
    p.append(f'<circle cx="96" cy="76" r="52" fill="#e1f5fe" fill-opacity="0.35" stroke="#455a64" stroke-width="9"/>')
    p.append(f'<circle cx="96" cy="76" r="52" fill="none" stroke="{INK}" stroke-width="2"/>')
    p.append(f'<path d="M66,52 Q78,36 98,34" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')
    p.append(hand(220 - 96, 260 - 40, thumb=1))
    p.append(outlined_text(188, 412, "Kijk eens goed!", 32, RED, outline="#ffffff", width=7))
    return "".join(p)


def ex_scales():
    p = [backdrop("#f1f8e9", "#dcedc8", floor="#aed581")]
    cx, by = 136, 170
    # balance: post, beam, two pans, level because both sides weigh the same
    p.append(f'<rect x="{cx - 7}" y="{by}" width="14" height="176" fill="#90a4ae" stroke="{INK}" stroke-width="3"/>'
             f'<rect x="{cx - 56}" y="{by + 172}" width="112" height="18" rx="6" fill="#78909c" stroke="{INK}" stroke-width="3"/>'
             f'<rect x="{cx - 104}" y="{by - 7}" width="208" height="14" rx="7" fill="#b0bec5" stroke="{INK}" stroke-width="3"/>'
             f'<circle cx="{cx}" cy="{by}" r="11" fill="{YELLOW}" stroke="{INK}" stroke-width="3"/>')
    for side in (-1, 1):
        px = cx + side * 90
        p.append(f'<path d="M{px},{by} L{px - 38},{by + 92} M{px},{by} L{px + 38},{by + 92}" stroke="{INK}" stroke-width="2.5"/>'
                 f'<path d="M{px - 46},{by + 92} Q{px},{by + 124} {px + 46},{by + 92} Z" fill="#cfd8dc" stroke="{INK}" stroke-width="3"/>')
    lx = cx - 90
    p.append(f'<path d="M{lx - 28},{by + 90} L{lx - 20},{by + 46} L{lx + 20},{by + 46} L{lx + 28},{by + 90} Z" fill="#546e7a" stroke="{INK}" stroke-width="3"/>'
             f'<rect x="{lx - 9}" y="{by + 33}" width="18" height="14" rx="5" fill="none" stroke="{INK}" stroke-width="4"/>')
    p.append(text(lx, by + 78, "1 kg", 17, fill="#ffffff", font="Liberation Sans"))
    rx = cx + 90
    p.append(f'<rect x="{rx - 38}" y="{by + 54}" width="76" height="36" rx="6" fill="{ORANGE}" stroke="{INK}" stroke-width="3"/>')
    p.append(text(rx, by + 78, "1000 g", 16, fill="#ffffff", font="Liberation Sans"))
    p.append(kwaffel(316, 326, 0.72, left=(-62, -50), right=(66, 30), bend_left=20, mouth="open",
                     brows="glad", gaze=(-1, -0.5)))
    p.append(outlined_text(188, 60, "Even zwaar!", 36, RED, outline="#ffffff", width=7))
    p.append(outlined_text(188, 416, "1 kg = 1000 g", 30, BLUEP, outline="#ffffff", width=7))
    return "".join(p)


EXERCISE = [ex_thinking, ex_abacus, ex_tape, ex_ruler, ex_calculator, ex_writing, ex_magnifier, ex_scales]
