Sprite("heor", tile=(0, 0, 16, 16), animation="run")
Text("hi", font=f"pixel")
Music('theme')
