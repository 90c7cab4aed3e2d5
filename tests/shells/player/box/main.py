# A trivial game: a small box moving over a field, the rest of the picture
# the same every frame.
at = [0]


def update():
    at[0] = (at[0] + 1) % 300
    draw.rect(0, 0, 320, 180, fill=(0.2, 0.25, 0.3))
    draw.rect(at[0], 80, 20, 20, fill=(1, 1, 1))
