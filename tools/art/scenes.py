"""The welcome pictures (kwaffels1-6) and the farewell picture (kwaffel10); the
exercise pictures are in exercises.py. Welcome pictures are drawn on an 801 x 561
canvas, the farewell picture on 417 x 393; they are rendered at twice that size so
they stay crisp when stretched.

The game lays its "Starten" button and icon bar over the lower left corner of
the welcome picture, so that corner only ever holds grass or floor.
"""
import math

from kwaffel import (FONT, INK, bubble, cloud, flower, hand, hills, kwaffel, outlined_text,
                     sky, sun, text)

W, H = 801, 561
RED, YELLOW, GREEN, BLUEP, ORANGE, PURPLE = "#e53935", "#ffd600", "#43a047", "#1e88e5", "#fb8c00", "#8e24aa"
PALE = "#ffffc0"


def balloon(x, y, label, colour, size=30, string_to=None):
    sx, sy = string_to or (x, y + 110)
    return (f'<path d="M{x},{y + size + 6} Q{x - 12},{(y + sy) / 2 + 20} {sx},{sy}" fill="none" stroke="#555" stroke-width="2"/>'
            f'<ellipse cx="{x}" cy="{y}" rx="{size}" ry="{size * 1.18}" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M{x - 6},{y + size * 1.18} l6,8 l6,-8 Z" fill="{colour}" stroke="{INK}" stroke-width="2.5"/>'
            f'<ellipse cx="{x - size * 0.4}" cy="{y - size * 0.45}" rx="{size * 0.18}" ry="{size * 0.3}" fill="#fff" opacity="0.55" '
            f'transform="rotate(25 {x - size * 0.4} {y - size * 0.45})"/>'
            + outlined_text(x, y + size * 0.3, label, size * 0.8 if len(label) < 4 else size * 0.62, "#ffffff", outline=INK, width=4))


def grass_strip(y, width=W):
    blades = "".join(f'<path d="M{x},{y + 4} l4,-12 l4,12" fill="#4caf50"/>' for x in range(0, width, 14))
    return blades


def welcome_hello():
    p = [sky(W, H), sun(90, 80), cloud(300, 70, 1.1), cloud(560, 110, 0.8), cloud(720, 50, 0.7)]
    p.append(hills(W, 390))
    p.append(grass_strip(420))
    for i, (x, y) in enumerate([(380, 470), (430, 500), (700, 480), (760, 520), (620, 525)]):
        p.append(flower(x, y, [RED, PURPLE, YELLOW, "#ff5fa2", ORANGE, BLUEP][i], 1.2))
    # balloons held by Kwaffel's left hand
    hx, hy = 440, 300
    for bx, by, lab, col in [(345, 150, "1", RED), (410, 100, "10", YELLOW), (478, 150, "100", GREEN)]:
        p.append(balloon(bx, by, lab, col, size=34, string_to=(hx, hy)))
    p.append(kwaffel(560, 330, 1.45, left=(-83, -21), right=(74, -92), bend_left=16, bend_right=-30,
                     mouth="open", brows="glad", gaze=(-0.4, 0.2)))
    # little motion marks next to the waving hand
    p.append(f'<path d="M682,160 q10,-14 0,-28 M698,172 q16,-22 0,-44" fill="none" stroke="{INK}" stroke-width="4" '
             'stroke-linecap="round"/>')
    p.append(bubble(585, 20, 200, 96, 615, 190))
    p.append(text(685, 62, "Hallo!", 36, fill=RED))
    p.append(text(685, 96, "Kom je rekenen?", 22, fill=INK))
    p.append(outlined_text(180, 280, "KWAFFELS", 56, BLUEP, outline="#ffffff", width=10))
    p.append(outlined_text(180, 322, "rekenen met 10, 100, 1000 ...", 21, INK, outline="#ffffff", width=6))
    return "".join(p)


def welcome_blackboard():
    p = [f'<rect width="{W}" height="{H}" fill="{PALE}"/>',
         f'<rect y="0" width="{W}" height="18" fill="#f3e58a"/>',
         f'<rect y="418" width="{W}" height="{H - 418}" fill="#d7a86e"/>',
         f'<rect y="418" width="{W}" height="8" fill="#b07d45"/>']
    for x in range(0, W, 90):
        p.append(f'<path d="M{x},426 L{x - 40},{H}" stroke="#c4935a" stroke-width="3"/>')
    # blackboard
    p.append('<rect x="40" y="40" width="520" height="310" rx="10" fill="#a0682e" stroke="#6d4417" stroke-width="4"/>'
             '<rect x="58" y="58" width="484" height="274" rx="4" fill="#2f6b46"/>'
             '<rect x="70" y="350" width="460" height="12" rx="4" fill="#8a5523"/>'
             '<rect x="120" y="342" width="34" height="10" rx="3" fill="#ffffff"/>'
             '<rect x="170" y="343" width="26" height="9" rx="3" fill="#ffd600"/>'
             '<rect x="400" y="336" width="50" height="16" rx="3" fill="#5d4037"/>')
    chalk = "#f4fff4"
    p.append(text(300, 120, "45,6 x 0,1 = 4,56", 46, fill=chalk))
    p.append(text(300, 185, "3,2 x 100 = 320", 40, fill="#ffeb3b"))
    p.append(text(300, 245, "700 : 1000 = 0,7", 40, fill="#9be7ff"))
    p.append(text(300, 305, "12,5 : 10 = 1,25", 40, fill="#ffab91"))
    p.append('<path d="M470,102 l10,12 l22,-26" fill="none" stroke="#7cff7c" stroke-width="6" stroke-linecap="round" '
             'stroke-linejoin="round"/>')
    # a clock on the wall
    p.append(f'<circle cx="700" cy="80" r="44" fill="#ffffff" stroke="{RED}" stroke-width="7"/>')
    for k in range(12):
        a = k * math.pi / 6
        p.append(f'<circle cx="{700 + math.cos(a) * 34:.1f}" cy="{80 + math.sin(a) * 34:.1f}" r="3" fill="{INK}"/>')
    p.append(f'<path d="M700,80 L700,54 M700,80 L718,90" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    # Kwaffel with a pointer stick
    stick = f'<path d="M-68,18 L-190,-150" stroke="#8d6e63" stroke-width="7" stroke-linecap="round"/>' \
            f'<circle cx="-190" cy="-150" r="5" fill="{RED}"/>'
    p.append(kwaffel(680, 330, 1.15, left=(-70, 14), right=(58, 46), bend_left=-22, gaze=(-1, -0.6),
                     mouth="open", brows="glad", behind=stick))
    # a stack of books on the floor
    for i, (col, w) in enumerate([(RED, 120), (BLUEP, 104), (YELLOW, 112)]):
        y = 520 - i * 22
        p.append(f'<rect x="{600 + (120 - w) / 2}" y="{y}" width="{w}" height="20" rx="3" fill="{col}" stroke="{INK}" stroke-width="2.5"/>'
                 f'<rect x="{606 + (120 - w) / 2}" y="{y + 4}" width="{w - 14}" height="4" fill="#ffffff" opacity="0.6"/>')
    return "".join(p)


def welcome_seesaw():
    p = [sky(W, H, top="#7fd0ff"), sun(80, 76, 36), cloud(250, 70), cloud(600, 60, 0.8)]
    p.append(hills(W, 380, colours=("#9adf7c", "#66bb4a")))
    p.append(grass_strip(412))
    # see-saw: a plank that is a number line
    cx, cy = 420, 380
    p.append(f'<path d="M{cx - 46},{cy + 70} L{cx},{cy - 8} L{cx + 46},{cy + 70} Z" fill="{RED}" stroke="{INK}" stroke-width="4" '
             'stroke-linejoin="round"/>')
    p.append(f'<circle cx="{cx}" cy="{cy + 4}" r="9" fill="#ffffff" stroke="{INK}" stroke-width="3"/>')
    tilt = -9
    plank = [f'<g transform="rotate({tilt} {cx} {cy - 12})">',
             f'<rect x="{cx - 330}" y="{cy - 34}" width="660" height="30" rx="10" fill="{YELLOW}" stroke="{INK}" stroke-width="4"/>']
    labels = ["0,001", "0,01", "0,1", "1", "10", "100", "1000"]
    for i, lab in enumerate(labels):
        x = cx - 204 + i * 68
        plank.append(text(x, cy - 12, lab, 18, fill=INK, font="Liberation Sans"))
    plank.append("</g>")
    p.append("".join(plank))
    # number blocks on the low (left) end
    ang = math.radians(tilt)

    def on_plank(d, h=0):
        return cx + d * math.cos(ang) + h * math.sin(ang), cy - 34 + d * math.sin(ang) - h * math.cos(ang)

    for i, (lab, col) in enumerate([("x 10", BLUEP), ("x 100", GREEN)]):
        bx, by = on_plank(-276, 0)
        by -= i * 56
        p.append(f'<g transform="rotate({tilt} {bx} {by})"><rect x="{bx - 52}" y="{by - 54}" width="104" height="54" rx="8" '
                 f'fill="{col}" stroke="{INK}" stroke-width="4"/>'
                 + outlined_text(bx, by - 17, lab, 28, "#ffffff", outline=INK, width=4) + '</g>')
    # Kwaffel sitting on the high (right) end, arms up in joy
    kx, ky = on_plank(272, 0)
    p.append(kwaffel(kx, ky - 95, 1.05, left=(-70, -50), right=(70, -50), bend_left=22, bend_right=-22,
                     mouth="open", brows="glad", gaze=(-0.8, 0.3), feet=True))
    p.append(outlined_text(330, 190, "Wip maar mee!", 44, ORANGE, outline="#ffffff", width=8))
    return "".join(p)


def welcome_train():
    p = [sky(W, H, top="#8ad4ff"), sun(80, 70, 34), cloud(330, 60, 0.9), cloud(620, 90, 1.1)]
    p.append(hills(W, 330, colours=("#a5e08a", "#74c35a")))
    # rails
    p.append('<rect x="0" y="398" width="801" height="10" fill="#795548"/>')
    for x in range(0, W, 28):
        p.append(f'<rect x="{x}" y="404" width="16" height="14" fill="#8d6e63"/>')
    p.append('<rect x="0" y="400" width="801" height="5" fill="#9e9e9e"/>')

    def wheel(x, y, r=17):
        return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#424242" stroke="{INK}" stroke-width="3"/>'
                f'<circle cx="{x}" cy="{y}" r="{r * 0.4}" fill="#bdbdbd"/>')

    # wagons with numbers, from left to right smaller and smaller place values
    wagons = [("1000", RED), ("100", ORANGE), ("10", YELLOW), ("1", GREEN)]
    x = 40
    for lab, col in wagons:
        w = 110
        p.append(f'<rect x="{x}" y="320" width="{w}" height="62" rx="6" fill="{col}" stroke="{INK}" stroke-width="4"/>'
                 f'<rect x="{x + 8}" y="328" width="{w - 16}" height="10" rx="3" fill="#ffffff" opacity="0.45"/>')
        p.append(outlined_text(x + w / 2, 368, lab, 30, "#ffffff", outline=INK, width=5))
        p.append(wheel(x + 26, 388) + wheel(x + w - 26, 388))
        p.append(f'<rect x="{x + w}" y="362" width="12" height="6" fill="{INK}"/>')
        x += w + 12
    # locomotive
    lx = x
    p.append(f'<rect x="{lx}" y="300" width="150" height="82" rx="8" fill="{BLUEP}" stroke="{INK}" stroke-width="4"/>'
             f'<rect x="{lx + 90}" y="210" width="70" height="110" rx="8" fill="{RED}" stroke="{INK}" stroke-width="4"/>'
             f'<rect x="{lx + 100}" y="226" width="50" height="40" rx="6" fill="#bbdefb" stroke="{INK}" stroke-width="3"/>'
             f'<rect x="{lx + 20}" y="250" width="30" height="52" fill="#424242" stroke="{INK}" stroke-width="4"/>'
             f'<rect x="{lx + 12}" y="240" width="46" height="16" rx="4" fill="#616161" stroke="{INK}" stroke-width="4"/>'
             f'<path d="M{lx + 150},340 l30,0 l10,42 l-40,0 Z" fill="{YELLOW}" stroke="{INK}" stroke-width="4"/>')
    for k, (dx, dy, r) in enumerate([(36, 216, 16), (26, 180, 22), (46, 140, 28), (20, 98, 32)]):
        p.append(f'<circle cx="{lx + dx}" cy="{dy}" r="{r}" fill="#ffffff" opacity="{0.95 - k * 0.15}"/>')
    p.append(wheel(lx + 36, 384, 22) + wheel(lx + 100, 384, 22) + wheel(lx + 138, 390, 14))
    # Kwaffel leaning out of the cab, waving
    p.append(kwaffel(lx + 125, 238, 0.62, left=(-36, 74), right=(80, -60), bend_right=-25, mouth="open",
                     brows="glad", gaze=(0.3, 0.3), feet=False))
    # cab: front panel, two posts and a roof around him
    p.append(f'<rect x="{lx + 86}" y="266" width="78" height="54" fill="{RED}" stroke="{INK}" stroke-width="4"/>'
             f'<rect x="{lx + 84}" y="150" width="9" height="118" fill="{RED}" stroke="{INK}" stroke-width="3"/>'
             f'<rect x="{lx + 157}" y="150" width="9" height="118" fill="{RED}" stroke="{INK}" stroke-width="3"/>'
             f'<rect x="{lx + 74}" y="138" width="102" height="16" rx="6" fill="#b71c1c" stroke="{INK}" stroke-width="4"/>')
    p.append(outlined_text(lx + 125, 302, "K", 30, YELLOW, outline=INK, width=5))
    p.append(outlined_text(300, 200, "Tuut tuut! Instappen!", 38, RED, outline="#ffffff", width=8))
    p.append(grass_strip(440))
    p.append(f'<rect y="440" width="{W}" height="{H - 440}" fill="#66bb4a"/>')
    for i, x in enumerate([420, 520, 640, 730]):
        p.append(flower(x, 470 + (i % 2) * 30, [RED, YELLOW, PURPLE, "#ff5fa2"][i], 1.2))
    return "".join(p)


def welcome_balloon():
    p = [sky(W, H, top="#4fb3ff", bottom="#d6f0ff"), cloud(120, 120, 1.2), cloud(640, 420, 1.0), cloud(300, 330, 0.7, 0.9)]
    p.append(sun(710, 80, 38))
    # hills far below
    p.append(hills(W, 470, colours=("#9adf7c", "#66bb4a")))
    # hot-air balloon
    bx, by = 470, 190
    stripes = [RED, YELLOW, BLUEP, YELLOW, RED]
    p.append(f'<defs><clipPath id="env"><path d="M{bx},{by - 150} C{bx + 150},{by - 150} {bx + 140},{by + 40} {bx + 40},{by + 110} '
             f'L{bx - 40},{by + 110} C{bx - 140},{by + 40} {bx - 150},{by - 150} {bx},{by - 150} Z"/></clipPath></defs>')
    env = [f'<g clip-path="url(#env)">']
    for i, col in enumerate(stripes):
        env.append(f'<rect x="{bx - 150 + i * 60}" y="{by - 160}" width="60" height="290" fill="{col}"/>')
    env.append('</g>')
    p.append("".join(env))
    p.append(f'<path d="M{bx},{by - 150} C{bx + 150},{by - 150} {bx + 140},{by + 40} {bx + 40},{by + 110} '
             f'L{bx - 40},{by + 110} C{bx - 140},{by + 40} {bx - 150},{by - 150} {bx},{by - 150} Z" fill="none" stroke="{INK}" stroke-width="4"/>')
    p.append(f'<circle cx="{bx}" cy="{by - 30}" r="52" fill="#ffffff" stroke="{INK}" stroke-width="4"/>')
    p.append(text(bx, by - 14, "x 10", 38, fill=RED))
    # ropes and basket with Kwaffel
    p.append(f'<path d="M{bx - 38},{by + 110} L{bx - 44},{by + 190} M{bx + 38},{by + 110} L{bx + 44},{by + 190}" stroke="{INK}" stroke-width="3"/>')
    p.append(kwaffel(bx, by + 170, 0.62, left=(-70, -40), right=(74, -50), bend_left=20, bend_right=-20,
                     mouth="open", brows="glad", gaze=(-1, 0.5), feet=False))
    p.append(f'<rect x="{bx - 56}" y="{by + 186}" width="112" height="62" rx="8" fill="#c68642" stroke="{INK}" stroke-width="4"/>')
    for k in range(1, 5):
        p.append(f'<path d="M{bx - 56 + k * 22.4},{by + 190} L{bx - 56 + k * 22.4},{by + 244}" stroke="#8d5524" stroke-width="3"/>')
    p.append(f'<path d="M{bx - 54},{by + 216} L{bx + 54},{by + 216}" stroke="#8d5524" stroke-width="3"/>')
    # birds and floating numbers
    for x, y in [(150, 250), (190, 230), (700, 260)]:
        p.append(f'<path d="M{x - 14},{y} q7,-10 14,0 q7,-10 14,0" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>')
    for x, y, lab, col in [(120, 60, "0,1", PURPLE), (270, 170, "100", GREEN), (680, 200, "1000", ORANGE), (740, 330, "0,01", BLUEP)]:
        p.append(outlined_text(x, y, lab, 34, col, outline="#ffffff", width=7))
    return "".join(p)


def welcome_stairs():
    p = [f'<rect width="{W}" height="{H}" fill="#e0f2ff"/>']
    p.append(sky(W, H, top="#9fd8ff", bottom="#f0faff", id_="sky6"))
    p.append(cloud(680, 80, 0.9))
    p.append(f'<rect y="460" width="{W}" height="{H - 460}" fill="#66bb4a"/>' + grass_strip(460))
    labels = ["0,001", "0,01", "0,1", "1", "10", "100", "1000"]
    colours = [PURPLE, BLUEP, "#00acc1", GREEN, YELLOW, ORANGE, RED]
    step_w, step_h = 78, 52
    x0, y0 = 230, 460
    for i, (lab, col) in enumerate(zip(labels, colours)):
        x = x0 + i * step_w
        top = y0 - (i + 1) * step_h
        p.append(f'<rect x="{x}" y="{top}" width="{step_w}" height="{y0 - top}" fill="{col}" stroke="{INK}" stroke-width="4"/>'
                 f'<rect x="{x + 6}" y="{top + 6}" width="{step_w - 12}" height="8" rx="3" fill="#ffffff" opacity="0.45"/>')
        p.append(outlined_text(x + step_w / 2, top + 38, lab, 21 if len(lab) > 3 else 26, "#ffffff", outline=INK, width=4,
                               font="Liberation Sans"))
        if i < len(labels) - 1:
            ax, ay = x + step_w / 2 + 10, top - 26
            p.append(f'<path d="M{ax - 18},{ay + 10} Q{ax + 14},{ay - 26} {ax + 44},{ay - 14}" fill="none" stroke="{INK}" '
                     f'stroke-width="3" stroke-dasharray="6 5"/>')
    p.append(outlined_text(120 + 190, 72, "Elke trede: x 10!", 40, RED, outline="#ffffff", width=8))
    # Kwaffel climbing, on the step "10"
    i = 4
    x = x0 + i * step_w + step_w / 2
    top = y0 - (i + 1) * step_h
    p.append(kwaffel(x, top - 78, 0.72, left=(-70, -10), right=(70, -70), bend_left=10, bend_right=-24,
                     mouth="open", brows="glad", gaze=(1, -0.6)))
    # a flag on top
    fx = x0 + 6 * step_w + 60
    ft = y0 - 7 * step_h
    p.append(f'<path d="M{fx},{ft} L{fx},{ft - 90}" stroke="{INK}" stroke-width="5"/>'
             f'<path d="M{fx},{ft - 90} L{fx - 60},{ft - 74} L{fx},{ft - 58} Z" fill="{YELLOW}" stroke="{INK}" stroke-width="3"/>')
    return "".join(p)


WELCOME = [welcome_hello, welcome_blackboard, welcome_seesaw, welcome_train, welcome_balloon, welcome_stairs]


# ---------------------------------------------------------------- farewell picture (417 x 393)
FW, FH = 417, 393


def farewell():
    p = [f'<defs><linearGradient id="fw" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffb74d"/>'
         f'<stop offset="0.6" stop-color="#ffe0b2"/><stop offset="1" stop-color="#fff8e1"/></linearGradient></defs>'
         f'<rect width="{FW}" height="{FH}" fill="url(#fw)"/>']
    p.append(sun(330, 250, 46, face=True))
    p.append(f'<path d="M0,300 C100,260 250,290 {FW},270 L{FW},{FH} L0,{FH} Z" fill="#7cc95e"/>'
             f'<path d="M0,330 C120,310 300,340 {FW},320 L{FW},{FH} L0,{FH} Z" fill="#5cb847"/>')
    p.append(kwaffel(180, 250, 1.0, left=(-64, 40), right=(80, -84), bend_right=-30, mouth="open", eyes="happy",
                     brows="glad"))
    p.append(f'<path d="M284,176 q10,-14 0,-28 M298,184 q16,-22 0,-44" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    p.append(outlined_text(FW / 2, 62, "Tot ziens!", 56, RED, outline="#ffffff", width=10))
    p.append(outlined_text(FW / 2, 380, "Dag, tot de volgende keer!", 24, BLUEP, outline="#ffffff", width=6))
    return "".join(p)
