# Four-pixel red edges round the whole picture over a dark blue inside, so a
# page that cuts the picture off at a side shows it.


def update():
    draw.rect(0, 0, screen.width, screen.height, fill=(1, 0, 0))
    draw.rect(4, 4, screen.width - 8, screen.height - 8, fill=(0, 0, 0.3))
