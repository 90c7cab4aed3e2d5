# A game that stops with a script error at frame 45: until then a box
# crosses a green field.

frames = 0


def update():
    global frames
    frames += 1
    draw.rect(0, 0, 320, 180, fill=(0.1, 0.3, 0.2))
    draw.rect(frames * 2, 80, 20, 20, fill=(1, 1, 1))
    if frames == 45:
        print(100 // (frames - 45))
