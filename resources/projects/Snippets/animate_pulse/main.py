# animate two fields at once: "sx" and "sy" swing around 1, so it pulses.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.05, 0.1)))
    heart = world.spawn(x=160, y=90, shape=Circle(30, fill=(0.9, 0.2, 0.3), segments=32))
    heart.animate("sx", "sy", by=0.15, speed=8)
    glow = world.spawn(x=160, y=90, layer=100,
                       shape=Circle(44, stroke=(1, 0.5, 0.6), stroke_width=2, segments=32))
    glow.animate("sx", "sy", by=0.1, speed=4)
