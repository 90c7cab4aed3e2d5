# Rectangles, circles and lines, drawn fresh every frame. Drawn shapes come
# after the world, over every entity; the background is an entity behind.

t = 0


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.15)))


def update():
    global t
    t += 1
    draw.rect(40, 50, 80, 80, fill=(0.9, 0.4, 0.3), stroke=(1, 1, 1), stroke_width=2)
    draw.circle(200, 90, 30 + t % 20, fill=(0.3, 0.7, 0.9))
    draw.line(0, 170, 320, 170)
