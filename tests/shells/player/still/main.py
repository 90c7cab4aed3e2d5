# A game that draws the same picture every frame: a box on a field, still.


def update():
    draw.rect(0, 0, 320, 180, fill=(0.2, 0.25, 0.3))
    draw.rect(150, 80, 20, 20, fill=(1, 1, 1))
