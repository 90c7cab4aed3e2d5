def a():
    def b():
        def c():
            if x:
                while y:
                    for z in w:
                        try:
                            pass
                        except E:
                            return [i for i in z if i]
    return b
